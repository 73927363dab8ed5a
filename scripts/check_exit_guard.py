#!/usr/bin/env python3
"""Checks that every test program of a build fails when it ends while its tests run.

    scripts/check_exit_guard.py CTEST BUILD_DIR

Lists the build's tests with ctest and runs each GoogleTest program among them (a test whose
command passes --gtest_filter=) once, as its tests are run (its emulator, such as a private
session bus, and its environment), with MELVORA_EXIT_GUARD_PROBE set: the guard of
testsupport/ExitGuard.cpp then ends the program with exit(0) as its tests start, and must turn
that into a failure. A program that still exits with 0 lacks the guard, so that an exit reached
from the code it tests would pass. Exits with 1 and names each such program.
"""

import json
import os
import subprocess
import sys

MESSAGE = "The test program ended before its tests finished"


def test_programs(ctest, build_dir):
    """Each GoogleTest program's command up to its name, with its tests' environment."""
    listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build_dir],
                             capture_output=True, text=True, check=True)
    programs = {}
    for test in json.loads(listing.stdout).get("tests", []):
        command = test.get("command", [])
        for i, argument in enumerate(command[1:]):
            if argument.startswith("--gtest_filter="):
                environment = {}
                for prop in test.get("properties", []):
                    if prop["name"] == "ENVIRONMENT":
                        environment.update(v.split("=", 1) for v in prop["value"] if "=" in v)
                programs.setdefault(tuple(command[:i + 1]), environment)
                break
    return programs


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    programs = test_programs(argv[1], argv[2])
    if not programs:
        print("no GoogleTest program found", file=sys.stderr)
        return 1
    unguarded = []
    for command, environment in sorted(programs.items()):
        env = dict(os.environ, **environment, MELVORA_EXIT_GUARD_PROBE="1")
        result = subprocess.run(list(command) + ["--gtest_filter=-*"], env=env,
                                capture_output=True, text=True, timeout=120)
        if result.returncode == 0 or MESSAGE not in result.stderr:
            unguarded.append(f"{command[-1]}: exit status {result.returncode}")
    for line in unguarded:
        print(f"passes when it ends early: {line}", file=sys.stderr)
    print(f"{len(programs) - len(unguarded)} of {len(programs)} test programs fail an early end")
    return 1 if unguarded else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
