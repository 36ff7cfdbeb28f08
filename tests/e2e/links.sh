#!/usr/bin/env bash
# Every link action with a real desktop lookup: a private handler for http addresses notes what
# it is given; without one, a warning shows.
#   links.sh PROGRAM        (inside xsession.sh)
set -u
PROGRAM=$1
. "$(dirname "$0")/lib.sh"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_DATA_DIRS="$home/none" XDG_CONFIG_DIRS="$home/none"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$home/none"
opened="$home/opened"
cat >"$home/browser.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >> "$opened"
SCRIPT
chmod +x "$home/browser.sh"
cat >"$XDG_DATA_HOME/applications/recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$home/browser.sh %u
MimeType=x-scheme-handler/http;
DESKTOP
register_browser() { printf '[Default Applications]\nx-scheme-handler/http=recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"; }

home_page="http://quillbrook.example/indexqb.htm"
download="http://quillbrook.example/fileqb/Quillbrook_Setup_1.3.2.217.exe"

# Runs the program, does ACTION (a function given the window), and checks that the handler was
# given EXPECTED once and that the program ended with exit code 0 without asking anything.
try_action() {  # try_action NAME ACTION EXPECTED
    rm -f "$opened"
    start_program
    local win
    win=$(notice_window)
    [ -n "$win" ] || { fail "$1: no notice window"; return; }
    "$2" "$win"
    wait_program
    check "$1: exit code" 0 "$rc"
    for _ in $(seq 50); do [ -s "$opened" ] && break; sleep 0.1; done
    check "$1: address opened" "$3" "$(cat "$opened" 2>/dev/null)"
}

click_at() {  # click_at WINDOW X Y (client coordinates)
    client_origin "$1"
    xdotool mousemove --sync $((client_x + $2)) $((client_y + $3)) click 1
}
click_upper_link() { click_at "$1" 280 144; }
click_lower_link() { click_at "$1" 10 254; }
click_download() { click_at "$1" 333 212; }
tab_then_enter() { xdotool windowactivate --sync "$1" key Tab Return; }

register_browser
try_action "upper site link" click_upper_link "$home_page"
try_action "lower site link" click_lower_link "$home_page"
try_action "download button" click_download "$download"
try_action "Tab then Enter" tab_then_enter "$download"

# No handler set up: one warning, and the program ends once it is dismissed.
rm -f "$XDG_CONFIG_HOME/mimeapps.list" "$opened"
start_program
win=$(notice_window)
click_download "$win"
warning=$(timeout 10 xdotool search --sync --onlyvisible --name '^Warning$' | head -n 1)
check "one warning box" 1 "$(xdotool search --onlyvisible --name '^Warning$' | wc -l)"
check "the program waits for the user" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
[ -n "$warning" ] && xdotool windowactivate --sync "$warning" key Return
wait_program
check "after OK the program ends with exit code 0" 0 "$rc"
check "nothing opened" "" "$(cat "$opened" 2>/dev/null)"

finish
