#!/bin/sh
# Runs a command on a virtual X display of its own with a window manager, as on a user's
# desktop: windows are mapped, focused and activated by the window manager, in its own time,
# which an offscreen test never sees. Ends the display and the window manager afterwards and
# exits with the command's status.
#   on_desktop.sh COMMAND [ARGUMENTS...]
set -u
scratch=$(mktemp -d)
wm=
trap 'kill $wm "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

# waitFor WHAT LOG CONDITION...: up to 10 s for the condition; else says what did not start.
waitFor() {
    what=$1 log=$2
    shift 2
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "on_desktop.sh: $what did not start" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" \
    >"$scratch/server.log" 2>&1 &
server=$!
waitFor "the X server" "$scratch/server.log" test -s "$scratch/display"
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY

openbox --sm-disable >"$scratch/wm.log" 2>&1 &
wm=$!
wmRunning() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
waitFor "the window manager" "$scratch/wm.log" wmRunning

export QT_QPA_PLATFORM=xcb
"$@"
