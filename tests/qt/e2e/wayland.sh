#!/usr/bin/env bash
# The program in a Wayland session (weston's headless backend, software rendering): with
# XWayland beside it the window is an X window, so that centring, stay-on-top and the task bar
# name work as on X11; with Wayland alone it shows as a native Wayland window. Each time Exit,
# pressed through its accessible action, ends it with exit code 0. A browser started from the
# notice there gets nothing of the launcher's start-up: on X11 the toolkit takes the startup id
# from the environment itself, on Wayland only the program can.
#   wayland.sh PROGRAM        (inside session.sh --accessibility)
set -u
PROGRAM=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/lib.sh"
use_private_desktop
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
weston=""
# What the program and the compositor said is shown when a check failed.
end_session() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null
    wait 2>/dev/null
    if [ "$failures" -gt 0 ]; then
        echo "--- the program's output:"; tail -n 30 "$XDG_RUNTIME_DIR/program.log"
        echo "--- weston's log:"; tail -n 30 "$XDG_RUNTIME_DIR/weston.log"
    fi
    rm -rf "$XDG_RUNTIME_DIR" "$desktop"
}
trap end_session EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_SESSION_TYPE=wayland

# Starts weston with the extra OPTIONS; the X display of its XWayland, if any, in $xdisplay.
start_weston() {  # start_weston [OPTION...]
    [ -n "$weston" ] && { kill "$weston"; wait "$weston" 2>/dev/null; }
    weston --backend=headless-backend.so --use-pixman --debug --socket=notice-test --idle-time=0 "$@" \
        >>"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/notice-test" ] && break; sleep 0.1; done
    # XWayland's display is named in the log a little after the compositor's socket shows.
    xdisplay=""
    [ "${1:-}" = --xwayland ] || return 0
    for _ in $(seq 100); do
        xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XDG_RUNTIME_DIR/weston.log" | tail -n 1)
        [ -n "$xdisplay" ] && break
        sleep 0.1
    done
}

# Presses Exit as a screen reader would and checks the exit code.
exit_through_screen_reader() {  # exit_through_screen_reader CASE
    timeout 30 "$here/atspi.py" press Exit || fail "$1: Exit could not be pressed"
    wait_program
    check "$1: Exit ends the program with exit code 0" 0 "$rc"
}

# ---- With XWayland
start_weston --xwayland
[ -n "$xdisplay" ] || { fail "weston started no XWayland"; finish; }
WAYLAND_DISPLAY=notice-test DISPLAY=$xdisplay start_program
timeout 30 "$here/atspi.py" tree >/dev/null  # the window is up
check "with XWayland: the notice is an X window" yes \
    "$(DISPLAY=$xdisplay xwininfo -root -tree | grep -q '"Quillbrook New Release Info"' && echo yes)"
exit_through_screen_reader "with XWayland"

# ---- Wayland alone
start_weston
WAYLAND_DISPLAY=notice-test start_program
timeout 30 "$here/atspi.py" tree >/dev/null
sleep 0.5
(cd "$XDG_RUNTIME_DIR" && WAYLAND_DISPLAY=notice-test weston-screenshooter)
shot=$(ls "$XDG_RUNTIME_DIR"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
check "Wayland alone: a screenshot shows the notice's white client area" yes \
    "$([ -n "$shot" ] && [ "$("$here/../../support/whitepixels.py" "$shot")" -gt 100000 ] && echo yes)"
exit_through_screen_reader "Wayland alone"

# The launcher's startup id and activation token, spent on the notice, are not handed on to a
# browser that takes no startup notification.
register_environment_recorder
DESKTOP_STARTUP_ID=launcher_TIME1 XDG_ACTIVATION_TOKEN=launcher-token WAYLAND_DISPLAY=notice-test start_program
timeout 30 "$here/atspi.py" press "Download Now" || fail "Wayland alone: Download Now could not be pressed"
wait_program
check "Wayland alone, Download Now: exit code 0" 0 "$rc"
recorded >/dev/null
check "Wayland alone: the launcher's startup id and activation token are not handed on" "" \
    "$(grep -E '^(DESKTOP_STARTUP_ID|XDG_ACTIVATION_TOKEN)=' "$opened")"
finish
