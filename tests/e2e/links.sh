#!/usr/bin/env bash
# Every link action with a real desktop lookup: a private handler for http addresses notes what
# it is given; without one, a warning shows.
#   links.sh PROGRAM        (inside xsession.sh)
set -u
PROGRAM=$1
. "$(dirname "$0")/lib.sh"
use_private_desktop

. "$(dirname "$0")/../release.sh"

register_recorder
try_action "upper site link" click_upper_link "$home_page"
try_action "lower site link" click_lower_link "$home_page"
try_action "download button" click_download "$download"
try_action "Tab then Enter" tab_then_enter "$download"
try_action "Tab, another window, the notice again, Enter" trip_by_caption_then_enter "$download"
try_action "Tab, another window, the task bar, Enter" trip_by_taskbar_then_enter "$download"

# No handler set up: one warning, and the program ends once it is dismissed.
register_handler
start_program
check_warning_then_end "$(notice_window)"

finish
