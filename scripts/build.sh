#!/usr/bin/env bash
# Configures and builds one tree:
#   scripts/build.sh PRESET             a preset of CMakePresets.json ("default", "sanitize")
#   scripts/build.sh DIR [options...]   any folder, with cmake options of its own
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
shift
if [ $# -eq 0 ] && grep -q "\"name\": \"$target\"" CMakePresets.json; then
    cmake --preset "$target"
    cmake --build --preset "$target" --parallel "$(nproc)"
else
    cmake -S . -B "$target" -G Ninja "$@"
    cmake --build "$target" --parallel "$(nproc)"
fi
