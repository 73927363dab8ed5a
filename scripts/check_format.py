#!/usr/bin/env python3
"""Checks that every source and header of the tree matches the root .clang-format.

    scripts/check_format.py [ROOT]   the repository by default

Prints clang-format's report of each file that differs and exits with 1 when any does.
"""

import os
import subprocess
import sys

TOPS = ["platform", "taglib", "components", "app", "filelib", "modules", "testsupport", "bench"]
SKIPPED = {"build", "build-asan", ".git"}


def sources(root):
    for top in TOPS:
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED)
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(directory, name)


def main(argv):
    root = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    files = list(sources(root))
    failed = False
    # In batches, so that no command line grows past the system's limit.
    for start in range(0, len(files), 200):
        result = subprocess.run(["clang-format", "--dry-run", "--Werror", "--style=file"]
                                + files[start:start + 200], capture_output=True, text=True)
        if result.returncode != 0:
            failed = True
            sys.stderr.write(result.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
