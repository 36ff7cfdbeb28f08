#!/usr/bin/env bash
# Whatever the surroundings do, the program neither hangs nor traps the user: browsers that
# are missing, slow or failing, a session bus that is not there, double clicks, and signals.
#   faults.sh PROGRAM        (inside xsession.sh, which gives it no session bus)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"
use_private_desktop

. "$(dirname "$0")/../../support/release.sh"

# Clicks the download button, the program started under WRAPPER if one is given; checks the
# program ends by itself with exit code 0.
ends_after_download() {  # ends_after_download NAME [WRAPPER...]
    start_program "${@:2}"
    click_download "$(notice_window)"
    wait_program
    check "$1: the program ends with exit code 0" 0 "$rc"
}

# Clicks the download button; checks that one warning shows, that the notice takes no click
# beneath it, and that OK ends the program.
warns_after_download() {  # warns_after_download NAME
    echo "-- $1"
    start_program
    check_warning_then_end "$(notice_window)"
}

register_handler
warns_after_download "no handler"

register_handler /nonexistent/browser
warns_after_download "handler whose program does not exist"

register_handler /bin/false
ends_after_download "handler that fails at once"

# A browser that keeps running: the program does not wait for it, and it outlives the program.
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 60\n' "$desktop/slow.pid" >"$desktop/slow.sh"
chmod +x "$desktop/slow.sh"
register_handler "$desktop/slow.sh"
ends_after_download "handler that runs on"
for _ in $(seq 50); do [ -s "$desktop/slow.pid" ] && break; sleep 0.1; done
slow=$(cat "$desktop/slow.pid" 2>/dev/null)
check "the browser outlives the program" yes "$( [ -n "$slow" ] && kill -0 "$slow" 2>/dev/null && echo yes)"
[ -n "$slow" ] && kill "$slow" 2>/dev/null

# The other cases name a bus address where no bus answers; here none is named, and none is at
# the runtime folder's usual place.
check "no session bus at the usual place" yes "$( [ ! -e "$XDG_RUNTIME_DIR/bus" ] && echo yes)"
register_recorder
ends_after_download "no session bus named" env -u DBUS_SESSION_BUS_ADDRESS
check "no session bus named: address opened" "$download" "$(recorded)"

# A double click starts one request, or shows one box.
double_click_download() {
    start_program
    click_download "$(notice_window)" --repeat 2 --delay 30
}
register_recorder
double_click_download
wait_program
check "double click: exit code" 0 "$rc"
sleep 0.5
check "double click: one address opened" "$download" "$(recorded)"

register_handler
double_click_download
warning=$(warning_box)
sleep 0.5
check "double click without a browser: one warning box" 1 "$(xdotool search --onlyvisible --name '^Warning$' | wc -l)"
[ -n "$warning" ] && xdotool windowactivate --sync "$warning" key Return
wait_program
check "double click without a browser: exit code" 0 "$rc"

# Termination signals end the program at once, leaving no window. (With job control on, the
# program does not inherit the ignored SIGINT that a script gives its background jobs.)
for signal in TERM INT HUP; do
    set -m
    start_program
    set +m
    check "SIG$signal: the window was up first" yes "$( [ -n "$(notice_window)" ] && echo yes)"
    kill -s "$signal" "$app"
    wait_program
    check "SIG$signal ends the program" "$((128 + $(kill -l "$signal")))" "$rc"
    check "SIG$signal leaves no window" 0 "$(xdotool search --onlyvisible --name '^Quillbrook New Release Info$' | wc -l)"
done

finish
