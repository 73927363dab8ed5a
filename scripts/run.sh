#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Melvora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
program=build/Melvora/melvora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run it under a virtual one, e.g.  xvfb-run -a $program"
    exit 1
fi
exec "$program"
