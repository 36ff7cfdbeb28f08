#!/usr/bin/env bash
# Runs a command in an X session of its own: Xvfb on a display it picks itself, openbox as the
# window manager, a fresh runtime directory and no session bus. Stops only what it started.
#
# With --second-screen, the display has a second X screen of that size, and the session (the
# window manager, the command) is on it (DISPLAY ends in .1), the first screen beside it.
# COMMAND runs within a time limit of its own (limit.sh): 240 s, or --limit's.
#
#   xsession.sh [--dpi N] [--screen WIDTHxHEIGHT] [--second-screen WIDTHxHEIGHT] [--limit SECONDS]
#               COMMAND [ARGUMENT...]
set -euo pipefail

dpi=""
screen=1024x768
screens=()
on_screen=""
limit=240
while [[ "${1:-}" == --* ]]; do
    case $1 in
        --dpi) dpi=$2 ;;
        --screen) screen=$2 ;;
        --second-screen) screens=(-screen 1 "$2x24") on_screen=.1 ;;
        --limit) limit=$2 ;;
    esac
    shift 2
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${screen}x24" "${screens[@]}" -nolisten tcp -noreset 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$runtime/display" ] && break
    sleep 0.05
done
[ -s "$runtime/display" ] || { echo "xsession: Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$runtime/display")$on_screen"
export XDG_RUNTIME_DIR="$runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-bus"
unset QT_QPA_PLATFORM

[ -n "$dpi" ] && echo "Xft.dpi: $dpi" | xrdb -nocpp -merge

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
# The window manager announces itself before it takes new windows as such (giving them the
# focus): it is ready once it answers a request. Adding a desktop and taking it away again
# shows nothing on the screen (switching desktops would show a pop-up over the windows).
desktops=$(xdotool get_num_desktops 2>/dev/null | head -n 1) || true
[[ "$desktops" =~ ^[1-9][0-9]*$ ]] || desktops=1
for count in $((desktops + 1)) "$desktops"; do
    xdotool set_num_desktops "$count" 2>/dev/null || true
    for _ in $(seq 200); do
        [ "$(xdotool get_num_desktops 2>/dev/null)" = "$count" ] && break
        sleep 0.02
    done
done

"$(dirname "$0")/limit.sh" "$limit" "$@"
