#!/usr/bin/env bash
# On the second X screen of a display (DISPLAY=:N.1, as separate X screens, one per graphics
# card, give it), the pointer on the first: the notice opens centred on its own screen, whole,
# and screen readers are told its places on that screen.
#   secondscreen.sh PROGRAM        (inside xsession.sh --second-screen 800x600, then session.sh
#                                   --accessibility)
set -u
PROGRAM=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/lib.sh"

check "the session is on the display's second screen" 1 "${DISPLAY##*.}"
xdotool mousemove --screen 0 900 700
start_program
win=$(notice_window)
[ -n "$win" ] || { fail "no notice window"; finish; }
client_origin "$win"
client_size "$win"
off=$((2 * client_x + width - 800))
check "centred across its screen" yes "$( [ "$off" -ge -1 ] && [ "$off" -le 1 ] && echo yes)"
check "whole on its screen" yes "$( [ "$client_y" -ge 0 ] && [ $((client_y + height)) -le 600 ] && echo yes)"
tab=$'\t'
check "screen readers are told where it is on its screen" \
    "Quillbrook New Release Info${tab}$client_x,$client_y ${width}x$height" \
    "$(timeout 30 "$here/atspi.py" places | grep "^Quillbrook New Release Info$tab")"
xdotool windowactivate --sync "$win" key Return
wait_program
check "Enter ends the program with exit code 0" 0 "$rc"
finish
