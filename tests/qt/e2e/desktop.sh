#!/usr/bin/env bash
# The program as Linux desktops treat it: the display going away under the window, session
# managers, no session bus at all, the browser told who started it, dark desktops, and the user's
# own choice of window system.
#   desktop.sh PROGRAM GRABSCREEN SESSIONMANAGER        (inside xsession.sh; GRABSCREEN is
#   tools/grabscreen.cpp, SESSIONMANAGER sessionmanager.c)
set -u
PROGRAM=$1
GRABSCREEN=$2
SESSIONMANAGER=$3
. "$(dirname "$0")/../../support/lib.sh"
use_private_desktop
. "$(dirname "$0")/../../support/release.sh"

# ---- The X server ends under the window (a logout, a dropped ssh -X): exit code 1, no crash.
# The server is a bare one that ends when its last client leaves (as a bare server resets then,
# xvfb-run's for one): the program's look for a display must not be that last client.
own=$(mktemp -d)
Xvfb -displayfd 3 -terminate -screen 0 1024x768x24 -nolisten tcp 3>"$own/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$own/display" ] && break; sleep 0.05; done
# (Each subshell counts its own failures and ends with their number, which the script adds up.)
(
    failures=0
    export DISPLAY=":$(cat "$own/display")"
    start_program
    sleep 1  # the program alone on the server while it starts: no search for its window yet
    check "the X server gone: the window was up first" yes "$( [ -n "$(notice_window)" ] && echo yes)"
    kill "$server"
    wait_program
    check "the X server gone: exit code 1, no signal" 1 "$rc"
    check "the X server gone: no crash" "" "$(grep -iE 'segmentation|abort|core' "$XDG_RUNTIME_DIR/program.log")"
    [ "$failures" -eq 0 ] || cat "$XDG_RUNTIME_DIR/program.log"
    exit "$failures"
)
failures=$((failures + $?))
wait "$server" 2>/dev/null
rm -rf "$own"

# ---- Session managers: the notice registers with none (a saved session has nothing to bring
# back at the next login), so a manager that ends or hangs while it is up changes nothing.
session_manager() {  # session_manager SECONDS: a manager that waits that long for a client
    rm -f "$desktop/session-manager"
    "$SESSIONMANAGER" "$desktop/session-manager" "$1" >"$desktop/session.log" 2>"$desktop/session.err" &
    manager=$!
    for _ in $(seq 50); do [ -s "$desktop/session-manager" ] && break; sleep 0.1; done
}
session_manager 3
SESSION_MANAGER=$(cat "$desktop/session-manager") start_program
win=$(notice_window)
check "session manager: the window is up" yes "$( [ -n "$win" ] && echo yes)"
wait "$manager"
check "session manager: no client registered" "RestartStyleHint=none" "$(cat "$desktop/session.log")"
sleep 0.5
check "session manager gone: the notice stays" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
click_exit "$win"
wait_program
check "session manager gone: Exit ends the program with exit code 0" 0 "$rc"

session_manager 60
kill -STOP "$manager"
SESSION_MANAGER=$(cat "$desktop/session-manager") start_program
win=$(notice_window)
check "session manager stopped: the window is up" yes "$( [ -n "$win" ] && echo yes)"
click_exit "$win"
wait_program
check "session manager stopped: Exit ends the program with exit code 0" 0 "$rc"
kill -CONT "$manager"
kill "$manager"
wait "$manager" 2>/dev/null

# ---- No session bus anywhere (ssh -X, sudo, a bare startx), named by no variable, by an empty
# one, or with another user's bus socket where the user's own would be (sudo --preserve-env,
# su), or no runtime folder either, or another user's (su): none is started, nothing is
# printed, nothing is written under HOME or the temporary folder, and the browser gets the environment the program was given (but
# for what GIO adds to say which desktop file started it), whatever the program set aside or lent
# the toolkit meanwhile. With a home folder that is no runtime folder (not 0700), nothing of it is
# lent either: the toolkit then makes its own runtime folder in the temporary folder and says so,
# as it does where the program is given none.
register_environment_recorder
# An environment as `env` prints it, sorted, without what a shell or GIO sets of its own and the
# tests' environment watch (start_program), which what the program starts inherits.
comparable_environment() { grep -vE '^(GIO_LAUNCHED_DESKTOP_FILE|GIO_LAUNCHED_DESKTOP_FILE_PID|PWD|OLDPWD|SHLVL|_|LD_PRELOAD)=' | sort; }
no_bus() {  # no_bus CASE EXPECTED-BROWSER-LINE [ENV-ARGUMENT...]   (VARIABLE=value, -u VARIABLE); HOME_MODE
    local home runtime tmp left process foreign=""
    home=$(mktemp -d)
    runtime=$(mktemp -d)
    tmp=$(mktemp -d)
    chmod 700 "$runtime"
    [ "$1" = "another user's runtime folder" ] && chown nobody "$runtime"
    chmod "${HOME_MODE:-700}" "$home"
    if [ "$1" = "another user's bus" ]; then
        chmod 777 "$tmp"
        foreign=$(runuser -u nobody -- dbus-daemon --session --address="unix:path=$tmp/bus" --fork --print-pid)
        ln -s "$tmp/bus" "$runtime/bus"
    fi
    rm -f "$opened"
    (
        failures=0
        export HOME=$home XDG_RUNTIME_DIR=$runtime TMPDIR=$tmp
        unset DBUS_SESSION_BUS_ADDRESS
        env "${@:3}" env | comparable_environment >"$desktop/given"
        start_program env "${@:3}"
        click_download "$(notice_window)"
        wait_program
        check "$1: the program ends with exit code 0" 0 "$rc"
        if [ "${HOME_MODE:-700}" = 700 ]; then
            check "$1: nothing printed" "" "$(cat "$XDG_RUNTIME_DIR/program.log")"
        else
            check "$1: nothing of the home folder named" "" "$(grep -F "$home" "$XDG_RUNTIME_DIR/program.log")"
        fi
        exit "$failures"
    )
    failures=$((failures + $?))
    recorded >/dev/null
    check "$1: the browser was started" yes "$( [ -s "$opened" ] && echo yes)"
    check "$1: the browser's environment names the bus as given" "$2" "$(grep '^DBUS_SESSION_BUS_ADDRESS=' "$opened")"
    check "$1: the browser's environment is the one the program was given" "" \
        "$(comparable_environment <"$opened" | diff "$desktop/given" - | grep '^[<>]')"
    sleep 0.5
    # Whatever the program started has its HOME.
    left=""
    for process in $(pgrep -f dbus); do
        grep -qzx "HOME=$home" "/proc/$process/environ" 2>/dev/null && left+="$(cat "/proc/$process/comm") "
    done
    check "$1: no bus daemon left running" "" "$left"
    if [ "${HOME_MODE:-700}" = 700 ]; then
        check "$1: nothing written under HOME or the temporary folder" "" \
            "$(find "$home" "$tmp" -mindepth 1 ! -path "$tmp/bus" | head -n 3)"
    else
        check "$1: nothing written under HOME, and its mode kept" "$HOME_MODE" \
            "$(find "$home" -mindepth 1 | head -n 3)$(stat -c %a "$home")"
    fi
    [ -n "$foreign" ] && kill "$foreign"
    rm -rf "$home" "$runtime" "$tmp"
}
no_bus "no variable" ""
no_bus "an empty variable" "DBUS_SESSION_BUS_ADDRESS=" DBUS_SESSION_BUS_ADDRESS=
# No runtime folder either (plain sudo): the home folder is the user's own, 0700, as root's is.
no_bus "no runtime folder" "" -u XDG_RUNTIME_DIR
# A home folder others may read, as many users' are.
if [ -d "/run/user/$(id -u)" ]; then
    echo "skipped: a home of mode 0755 without a runtime folder (/run/user/$(id -u) is there and would be lent)"
else
    HOME_MODE=755 no_bus "no runtime folder, a home of mode 0755" "" -u XDG_RUNTIME_DIR
fi
if [ "$(id -u)" = 0 ]; then
    no_bus "another user's bus" ""
    # su keeps the first user's runtime folder: as none.
    no_bus "another user's runtime folder" ""
else
    echo "skipped: another user's bus and runtime folder (only root can make them another user's)"
fi

# ---- The browser is told who started it: a startup id with the click's time, its own; the
# launcher's startup id and activation token, spent on the notice, are not handed on. The
# launcher is told that the notice's start is over (startup notification's messages to the
# root window, which xev sees).
printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s %%u\nStartupNotify=true\nMimeType=x-scheme-handler/http;\n' \
    "$desktop/environment.sh" >"$XDG_DATA_HOME/applications/browser.desktop"
rm -f "$opened"
timeout 60 xev -root -event property >"$desktop/root-events" 2>&1 &
watcher=$!
sleep 0.5
SESSION_MANAGER=local/nowhere:@/tmp/.ICE-unix/0 DESKTOP_STARTUP_ID=launcher_TIME1 XDG_ACTIVATION_TOKEN=launcher-token \
    start_program
click_download "$(notice_window)"
wait_program
kill "$watcher"
wait "$watcher" 2>/dev/null
check "startup id: the program ends with exit code 0" 0 "$rc"
check "startup id: the launcher is told the start is over" yes \
    "$(grep -q '_NET_STARTUP_INFO_BEGIN' "$desktop/root-events" && echo yes)"
recorded >/dev/null
check "startup id: carries the click's time" yes \
    "$(grep -qE "^DESKTOP_STARTUP_ID=Quillbrook_Setup_100209-[0-9]+-.+-[0-9]+_TIME[1-9][0-9]*$" "$opened" && echo yes)"
check "the launcher's startup id and activation token are not handed on" "" \
    "$(grep -E '^(DESKTOP_STARTUP_ID=launcher|XDG_ACTIVATION_TOKEN=)' "$opened")"
check "the browser gets the session manager the program was given" "SESSION_MANAGER=local/nowhere:@/tmp/.ICE-unix/0" \
    "$(grep '^SESSION_MANAGER=' "$opened")"

# ---- Desktops: no second toolkit is loaded for a desktop (on the GNOME family Qt would load all
# of GTK 3 for its theme), unless the user names a platform theme, which is then the one loaded.
gtk_loaded() {  # gtk_loaded VARIABLE=VALUE...: whether the running notice has GTK 3 and Qt's GTK theme
    env "$@" "$PROGRAM" >/dev/null 2>&1 &
    app=$!
    if [ -z "$(notice_window)" ]; then
        echo "no window"
    else
        grep -qE '/libgtk-3\.so|/libqgtk3\.so' "/proc/$app/maps" && echo yes || echo no
    fi
    kill "$app"
    wait "$app" 2>/dev/null
    wait_program
}
check "GNOME: no GTK loaded" no "$(gtk_loaded XDG_CURRENT_DESKTOP=GNOME)"
check "GNOME, the user naming Qt's GTK theme: that theme loaded" yes \
    "$(gtk_loaded XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3)"

# Dark desktops: Plasma's Breeze Dark and GNOME's Adwaita:dark, as the desktops set them and with
# the user's own choice of Qt's GTK theme, which reads the dark colours: the form keeps its own
# light look, Exit's face included.
mkdir -p "$desktop/kde"
printf '[General]\nColorScheme=BreezeDark\n' >"$desktop/kde/kdeglobals"
for group in Button View Window; do
    printf '[Colors:%s]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n' "$group" >>"$desktop/kde/kdeglobals"
done
exit_face_is_light() {  # exit_face_is_light NAME VARIABLE=VALUE...
    env "${@:2}" "$PROGRAM" >/dev/null 2>&1 &
    app=$!
    win=$(notice_window)
    grab_painted "$win" "$desktop/painted.png"
    "$GRABSCREEN" $((client_x + 505)) $((client_y + 276)) 69 19 "$desktop/exit.png"
    light=$(python3 "$(dirname "$0")/../../support/whitepixels.py" "$desktop/exit.png" 200)
    check "$1: Exit's face is light" yes "$( [ "$light" -gt 600 ] && echo yes)"
    kill "$app"
    wait "$app" 2>/dev/null
    wait_program
}
exit_face_is_light "dark Plasma" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$desktop/kde"
exit_face_is_light "dark GNOME" XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark
exit_face_is_light "dark GNOME, Qt's GTK theme named" XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3

# The warning box keeps the toolkit's light look on a dark desktop, as Windows' own boxes do;
# with the theme the user named, it takes that theme's colours.
register_handler
box_light_pixels() {  # box_light_pixels VARIABLE=VALUE...: how many of the box's pixels are light
    env "$@" "$PROGRAM" >/dev/null 2>&1 &
    app=$!
    click_download "$(notice_window)"
    local box
    box=$(warning_box)
    sleep 0.5
    client_origin "$box"
    client_size "$box"
    "$GRABSCREEN" "$client_x" "$client_y" "$width" "$height" "$desktop/box.png"
    python3 "$(dirname "$0")/../../support/whitepixels.py" "$desktop/box.png" 200
    echo " $((width * height))"
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    wait_program
}
read -r light all <<<"$(box_light_pixels XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark | paste -sd ' ')"
check "dark GNOME: the box is light" yes "$( [ "${light:-0}" -gt $((${all:-0} / 2)) ] && echo yes)"
read -r light all <<<"$(box_light_pixels XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3 | paste -sd ' ')"
check "dark GNOME, Qt's GTK theme named: the box is dark" yes "$( [ "${light:-0}" -lt $((${all:-0} / 2)) ] && echo yes)"

# ---- The form's texts are English under every locale, and so are its fonts: under a Japanese
# locale fontconfig would put a CJK font first for the names it lacks (Verdana, Tahoma), which
# moves glyphs and line breaks. The window looks the same as under C, pixel for pixel; unless
# fontconfig here has no font it would put first under that locale, which makes the comparison
# show nothing.
client_shot() {  # client_shot FILE VARIABLE=VALUE...
    env "${@:2}" "$PROGRAM" >/dev/null 2>&1 &
    app=$!
    grab_painted "$(notice_window)" "$1"
    kill "$app"
    wait "$app" 2>/dev/null
    wait_program
}
client_shot "$desktop/c.png" LC_ALL=C
if [ "$(LC_ALL=C fc-match Verdana)" = "$(LC_ALL=ja_JP.EUC-JP fc-match Verdana)" ]; then
    echo "skipped: the window under a Japanese locale (fontconfig here matches Verdana alike under it and under C)"
else
    client_shot "$desktop/ja.png" LC_ALL=ja_JP.EUC-JP
    check "the window under a Japanese locale looks as under C" yes "$(cmp -s "$desktop/c.png" "$desktop/ja.png" && echo yes)"
fi
# The same on every desktop.
client_shot "$desktop/gnome.png" LC_ALL=C XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark
client_shot "$desktop/kde.png" LC_ALL=C XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$desktop/kde"
check "the window on a dark GNOME and a dark Plasma looks as where no desktop is named" "yes yes" \
    "$(cmp -s "$desktop/c.png" "$desktop/gnome.png" && echo yes) $(cmp -s "$desktop/c.png" "$desktop/kde.png" && echo yes)"

# ---- The user's choice of window system stands: offscreen shows no window
QT_QPA_PLATFORM=offscreen start_program
sleep 2
check "offscreen: the program runs" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
check "offscreen: no window on the X server" "" "$(xdotool search --name '^Quillbrook New Release Info$' 2>/dev/null)"
kill "$app"
wait "$app" 2>/dev/null

finish
