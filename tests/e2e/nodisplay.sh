#!/usr/bin/env bash
# With no X server or Wayland compositor to reach, the program says so in one line and ends
# with exit code 1.
#   nodisplay.sh PROGRAM
set -u
PROGRAM=$1
. "$(dirname "$0")/lib.sh"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

for display in unset ":93517"; do
    if [ "$display" = unset ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$PROGRAM" >"$runtime/out" 2>"$runtime/err"
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" "$PROGRAM" >"$runtime/out" 2>"$runtime/err"
    fi
    rc=$?
    check "DISPLAY $display: exit code" 1 "$rc"
    check "DISPLAY $display: one line on standard error" 1 "$(wc -l <"$runtime/err")"
    check "DISPLAY $display: the line names the need" yes "$(grep -q 'needs an X server or a Wayland compositor' "$runtime/err" && echo yes)"
    check "DISPLAY $display: nothing on standard output" "" "$(cat "$runtime/out")"
done
finish
