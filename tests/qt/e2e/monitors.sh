#!/usr/bin/env bash
# With two monitors side by side, the notice opens centred on the one the user works on: the
# one with the active window, else the one under the pointer.
#   monitors.sh PROGRAM        (inside xsession.sh --screen 2048x768)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"

xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null 2>&1
xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null 2>&1
check "two monitors" 2 "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')"

# Starts the program and checks that its client area is centred across the monitor from LEFT.
opens_centred_on() {  # opens_centred_on CASE LEFT
    start_program
    local win
    win=$(notice_window)
    client_origin "$win"
    client_size "$win"
    local off=$((2 * client_x + width - 2 * $2 - 1024))
    check "$1: centred on that monitor" yes "$( [ "$off" -ge -1 ] && [ "$off" -le 1 ] && echo yes)"
    xdotool key Return
    wait_program
    check "$1: Enter ends the program with exit code 0" 0 "$rc"
}

xdotool mousemove --sync 1500 300
opens_centred_on "the pointer on the right monitor" 1024
xdotool mousemove --sync 300 300
opens_centred_on "the pointer on the left monitor" 0

# Another program's window active on the right monitor, the pointer on the left.
xmessage -name elsewhere -geometry +1300+200 "another program" &
other=$!
elsewhere=$(timeout 10 xdotool search --sync --onlyvisible --classname '^elsewhere$' | head -n 1)
xdotool windowactivate --sync "$elsewhere"
xdotool mousemove --sync 300 300
opens_centred_on "the active window on the right monitor" 1024
kill "$other"
wait "$other" 2>/dev/null
finish
