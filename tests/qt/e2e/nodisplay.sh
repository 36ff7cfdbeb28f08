#!/usr/bin/env bash
# With no X server or Wayland compositor to reach, the program says so in one line and ends
# with exit code 1, never with the toolkit's abort: whatever DISPLAY and QT_QPA_PLATFORM (a list
# the toolkit tries in turn) name; an X server that refuses the connection is named.
#   nodisplay.sh PROGRAM
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"
runtime=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime"' EXIT

# Runs the program with the environment given (VARIABLE=value, or -u VARIABLE) and checks that
# it ends at once with 1 and one line on standard error (beyond libxcb's own word on a refusal),
# the last one containing MESSAGE.
ends_saying() {  # ends_saying CASE MESSAGE ENVIRONMENT...
    timeout 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${@:3}" XDG_RUNTIME_DIR="$runtime" "$PROGRAM" \
        >"$runtime/out" 2>"$runtime/err"
    check "$1: exit code" 1 "$?"
    check "$1: one line of the program's own on standard error" 1 \
        "$(grep -v '^Authorization required' "$runtime/err" | grep -c .)"
    check "$1: the line says why" yes "$(tail -n 1 "$runtime/err" | grep -qF -- "$2" && echo yes)"
    check "$1: nothing on standard output" "" "$(cat "$runtime/out")"
}

needs='needs an X server or a Wayland compositor'
ends_saying "no DISPLAY" "$needs" -u DISPLAY
ends_saying "DISPLAY where no server is" "$needs" DISPLAY=:93517
# The names as the toolkit reads them, in any case.
for platforms in xcb wayland wayland-egl "wayland;xcb" "xcb;wayland" "xcb:foo=1;wayland-egl" XCB Xcb Wayland "Wayland;XCB"; do
    ends_saying "QT_QPA_PLATFORM=$platforms, none reachable" "$needs" DISPLAY=:93517 QT_QPA_PLATFORM="$platforms"
done

# An X server that lets in only who has its cookie.
xauth -q -f "$runtime/cookie" add :0 . "$(mcookie)"
Xvfb -displayfd 3 -auth "$runtime/cookie" -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.05; done
display=":$(cat "$runtime/display")"
ends_saying "an X server that refuses the program" "cannot open the graphical display $display: the X server there refused" \
    DISPLAY="$display" XAUTHORITY="$runtime/none"
# Told to use Wayland, the program asks no X server anything (a compositor may start XWayland for
# a connection): the refusing server is never asked, so libxcb says nothing.
ends_saying "Wayland named, none reachable, beside an X server" "$needs" \
    DISPLAY="$display" XAUTHORITY="$runtime/none" QT_QPA_PLATFORM=wayland
check "Wayland named: no X connection asked for" "" "$(grep '^Authorization required' "$runtime/err")"
finish
