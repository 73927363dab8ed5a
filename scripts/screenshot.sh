#!/usr/bin/env bash
# Starts the built program on a virtual display and saves a picture of the screen.
#   scripts/screenshot.sh [output.png] [seconds to wait]
# The program runs from a scratch copy of the program folder, so its settings files stay as
# they are.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshot.png}")"
wait="${2:-3}"
program=build/Melvora/melvora
[ -x "$program" ] || { echo "Build first: scripts/build.sh default"; exit 1; }
if ! command -v import >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y imagemagick >/dev/null
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r build/Melvora/. "$scratch/"
rm -f "$scratch"/Melvora.ini "$scratch"/Config.cfg "$scratch"/Moduls.dat
export XDG_CONFIG_HOME="$scratch/config"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1/melvora" &
    pid=$!
    sleep "$2"
    import -window root "$3"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' _ "$scratch" "$wait" "$out"
echo "$out"
