#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (installing only what is missing), builds Melvora and runs
# every test: once as built, once under AddressSanitizer and UndefinedBehaviorSanitizer, once as
# clang builds it. The three builds and their test settings are the presets of
# CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
for preset in default sanitize clang; do
    scripts/build.sh "$preset"
    ctest --preset "$preset" --parallel "$jobs"
done
