#!/usr/bin/env bash
# What Orca, the screen reader, says of the notice, as a blind user hears it: the window when
# it opens, the button that has the focus, and where Tab moves it. Orca runs as a user starts it,
# in a home of its own whose preferences give it no speech server at all (no sound device is
# needed); what it would say is read from the speech lines of its debug log, which it writes
# with or without a server.
#   orca.sh PROGRAM        (inside xsession.sh, then session.sh --accessibility)
# Exits with 77 (skipped) where Orca cannot run here, saying why.
set -u
PROGRAM=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/lib.sh"
. "$here/../../support/release.sh"

skip() {
    echo "SKIPPED: $*"
    exit 77
}
# Orca runs once per user: a second one quits at once.
command -v orca >/dev/null || skip "Orca is not installed"
pgrep -u "$(id -u)" -x orca >/dev/null && skip "another Orca of this user is running"

HOME=$(mktemp -d)
export HOME
mkdir -p "$HOME/.local/share/orca"
# A speech factory that does not exist, and no other to fall back on: "SPEECH: Not available".
cat >"$HOME/.local/share/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enableSpeech": true, "speechServerFactory": "nothing", "speechFactoryModules": [],
             "enableBraille": false, "enableSound": false, "firstStart": false},
 "keybindings": {}, "pronunciations": {}, "profiles": {"default": {"profile": ["Default", "default"]}}}
SETTINGS
log=$HOME/orca.log
"$here/orca-logging.py" "$log" >/dev/null 2>&1 &
orca=$!
# Orca's own handler of SIGTERM says "Screen reader off" first; a stuck one is killed. The
# program too, where a failed check left it running.
stop_orca() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    kill "$orca" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$orca" 2>/dev/null
    wait "$orca" 2>/dev/null
    if [ "$failures" -gt 0 ]; then
        echo "--- Orca's speech and errors:"
        grep -E "SPEECH|Traceback|Error" "$log" | tail -n 40
    fi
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
check "Orca speaks through no speech server" yes "$(grep -q 'SPEECH: Not available' "$log" && echo yes)"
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
