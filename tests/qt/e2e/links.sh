#!/usr/bin/env bash
# Every link action with a real desktop lookup: a private handler for http addresses notes what
# it is given; without one, a warning shows.
#   links.sh PROGRAM GRABSCREEN       (inside xsession.sh; GRABSCREEN is tools/grabscreen.cpp)
set -u
PROGRAM=$1
GRABSCREEN=$2
. "$(dirname "$0")/../../support/lib.sh"
use_private_desktop

. "$(dirname "$0")/../../support/release.sh"

register_recorder
try_action "upper site link" click_upper_link "$home_page"
try_action "lower site link" click_lower_link "$home_page"
try_action "download button" click_download "$download"
try_action "Tab then Enter" tab_then_enter "$download"
try_action "Tab, another window, the notice again, Enter" trip_by_caption_then_enter "$download"
try_action "Tab, another window, the task bar, Enter" trip_by_taskbar_then_enter "$download"

# A handler that D-Bus starts (DBusActivatable=true), not running yet: the program waits for the
# launch, so the address reaches it, once, though the program ends at once after; the startup id
# comes with it, carrying the time of the click or of the key.
name=org.example.QuillbrookRecorder
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=false %%u\nDBusActivatable=true\nStartupNotify=true\nMimeType=x-scheme-handler/http;\n' \
    >"$XDG_DATA_HOME/applications/$name.desktop"
printf '[Default Applications]\nx-scheme-handler/http=%s.desktop\n' "$name" >"$XDG_CONFIG_HOME/mimeapps.list"
printf '[D-BUS Service]\nName=%s\nExec=%s %s %s %s\n' "$name" "$(dirname "$0")/dbusrecorder.py" "$name" "$opened" \
    "$opened.ids" \
    >"$XDG_DATA_HOME/dbus-1/services/$name.service"
for action in click_download tab_then_enter; do
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
    rm -f "$opened" "$opened.ids"
    DBUS_SESSION_BUS_ADDRESS=${bus% *} start_program
    "$action" "$(notice_window)"
    wait_program
    check "a handler that D-Bus starts, $action: exit code" 0 "$rc"
    check "a handler that D-Bus starts, $action: the address arrives, once" "$download" "$(recorded)"
    check "a handler that D-Bus starts, $action: with a startup id that carries the user's time" yes \
        "$(grep -qE "^Quillbrook_Setup_100209-[0-9]+-.+-[0-9]+_TIME[1-9][0-9]*$" "$opened.ids" && echo yes)"
    kill "${bus##* }"
done

# Such a handler that takes long to start (a Flatpak browser's first start): the program waits
# as long as GIO does, so the address arrives and no warning shows. Meanwhile the notice, hidden
# and shown again, is painted anew, and takes no click or key: a link clicked then, and Return on
# Download Now (which has the focus since its click), open nothing more; a close request then
# (Alt+F4) ends the program no sooner than the launch.
sed -i "s|^Exec=.*|& 7|" "$XDG_DATA_HOME/dbus-1/services/$name.service"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
rm -f "$opened" "$opened.ids"
DBUS_SESSION_BUS_ADDRESS=${bus% *} start_program
win=$(notice_window)
texts() {  # texts FILE: the notice's texts and pictures above the buttons, grabbed into FILE
    client_origin "$win"
    "$GRABSCREEN" "$client_x" "$client_y" 589 180 "$1"
}
grab_painted "$win" "$desktop/before.png"
texts "$desktop/before.png"
click_download "$win"
sleep 1
xdotool windowminimize --sync "$win"
xdotool windowactivate --sync "$win"
for _ in $(seq 20); do
    texts "$desktop/waiting.png"
    cmp -s "$desktop/before.png" "$desktop/waiting.png" && break
    sleep 0.1
done
check "a slow handler: the notice painted anew while it starts" yes \
    "$(cmp -s "$desktop/before.png" "$desktop/waiting.png" && echo yes)"
click_upper_link "$win"
xdotool key Return
xdotool key alt+F4
wait_program
check "a slow handler: exit code, no warning" 0 "$rc"
check "a slow handler: the address arrives, once" "$download" "$(recorded)"
kill "${bus##* }"

# No handler set up: one warning, and the program ends once it is dismissed.
register_handler
start_program
check_warning_then_end "$(notice_window)"

# A handler whose desktop entry takes no address (no %u or %U in its command line: it would be
# started without one) counts as none.
printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s\nMimeType=x-scheme-handler/http;\n' \
    "$desktop/recorder.sh" >"$XDG_DATA_HOME/applications/browser.desktop"
printf '[Default Applications]\nx-scheme-handler/http=browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
rm -f "$opened"
start_program
check_warning_then_end "$(notice_window)"

finish
