#!/usr/bin/env bash
# At twice the density the whole form scales.
#   scaling.sh PROGRAM        (inside xsession.sh --dpi 192)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"

start_program
win=$(notice_window)
[ -n "$win" ] || { fail "no notice window appeared"; finish; }
geometry=$(xwininfo -id "$win")
check "client area at 192 dpi" "1178x604" \
    "$(echo "$geometry" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
xdotool key Return
wait_program
check "Enter ends the program with exit code 0" 0 "$rc"
finish
