#!/usr/bin/env bash
# What Orca, the screen reader, says of the notice, as a blind user hears it: the window when
# it opens, the button that has the focus, and where Tab moves it. Orca runs as a user starts it,
# with its preferences pointing at no speech server; what it would say is read from the speech
# lines of its debug log.
#   orca.sh PROGRAM        (inside xsession.sh, then session.sh --accessibility)
set -u
PROGRAM=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/../release.sh"

HOME=$(mktemp -d)
export HOME
mkdir -p "$HOME/.local/share/orca"
cat >"$HOME/.local/share/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enableSpeech": true, "speechServerFactory": "none", "enableBraille": false,
             "enableSound": false, "firstStart": false},
 "keybindings": {}, "pronunciations": {}, "profiles": {"default": {"profile": ["Default", "default"]}}}
SETTINGS
log=$HOME/orca.log
"$here/orca-logging.py" "$log" >/dev/null 2>&1 &
orca=$!
stop_orca() {
    kill "$orca" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$orca" 2>/dev/null
    rm -rf "$HOME"
}
trap stop_orca EXIT

# What Orca has said since the screen reader came on, one utterance a line.
spoken() {
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'[[{].*/\1/p" "$log" 2>/dev/null | sed '0,/^Screen reader on\.$/d'
}
# Waits up to 30 seconds for Orca to have said LINE.
wait_spoken() {  # wait_spoken LINE
    for _ in $(seq 300); do
        spoken | grep -qxF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
    sleep 0.1
done
start_program
win=$(notice_window)
[ -n "$win" ] || { fail "no notice window"; finish; }
wait_spoken "Exit push button."
message="Dear User, The version of Quillbrook you are trying to install is out of date and has been replaced by a newer release. Please, visit $site_host or press on the 'Download Now' button below to get the latest version of the program. $version_line."
check "when the window opens, Orca says its name and role, the whole message, then the focused button" \
    "Quillbrook New Release Info dialog $message
Exit push button." "$(spoken)"

xdotool key Tab
wait_spoken "Download Now push button."
check "Tab: Orca names the button that has the focus now" "Download Now push button." "$(spoken | tail -n 1)"
# Ended with a click: a key that ends the program leaves a copy of its release event with Qt's
# AT-SPI bridge, which waits for the screen reader's word on it, and the sanitizer build would
# report that copy as leaked at exit.
click_exit "$win"
wait_program
check "with Orca listening, Exit still ends the program with exit code 0" 0 "$rc"
[ "$rc" = 0 ] || tail -n 40 "$XDG_RUNTIME_DIR/program.log"
finish
