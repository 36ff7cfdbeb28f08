#!/usr/bin/env bash
# The notice as a screen reader meets it through the real AT-SPI registry, and Exit pressed
# through its accessible action, at the density the X session was given (DPI, 96 unless given).
#   screenreader.sh PROGRAM [DPI]        (inside xsession.sh, then session.sh --accessibility)
set -u
PROGRAM=$1
session_dpi=${2:-96}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/lib.sh"
. "$here/../../support/release.sh"

start_program
[ -n "$(notice_window)" ] || { fail "no notice window"; finish; }
tab=$'\t'
expected="Quillbrook_Setup_1.0.0.209
0${tab}dialog${tab}Quillbrook New Release Info${tab}
1${tab}image${tab}Quillbrook${tab}
1${tab}paragraph${tab}Dear User, ${tab}
1${tab}paragraph${tab}      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release.${tab}
1${tab}paragraph${tab}        Please, visit ${tab}
1${tab}link${tab}$site_host${tab}Press
1${tab}paragraph${tab} or  press on the ${tab}
1${tab}paragraph${tab}'Download Now' button below to get the latest version of the program.${tab}
1${tab}push button${tab}Download Now${tab}Press,SetFocus
1${tab}paragraph${tab}$version_line${tab}
1${tab}link${tab}$site_host${tab}Press
1${tab}push button${tab}Exit${tab}Press,SetFocus"
check "the accessible tree: the program's title, a dialog named by its caption, its texts, links and buttons in reading order" \
    "$expected" "$(timeout 30 "$here/atspi.py" tree)"

# Places on the X screen, in its pixels at its density (Xft.dpi): where the window's client area
# is, and the logo and the buttons where the description puts them, each edge scaled.
dpi=$(xrdb -query 2>/dev/null | awk '$1 == "Xft.dpi:" {print $2}')
dpi=${dpi:-96}
check "the X resources give the session's density" "$session_dpi" "$dpi"
win=$(notice_window)
client_origin "$win"
client_size "$win"
place() {  # place NAME LEFT TOP WIDTH HEIGHT: the expected line, in the form's own units
    awk -v name="$1" -v l="$2" -v t="$3" -v w="$4" -v h="$5" -v dpi="$dpi" -v x="$client_x" -v y="$client_y" '
        function s(v) { return int(v * dpi / 96 + 0.5) }
        BEGIN { printf "%s\t%d,%d %dx%d\n", name, x + s(l), y + s(t), s(l + w) - s(l), s(t + h) - s(t) }'
}
check "at $dpi dpi, screen readers are told the places on the screen, in its pixels" \
    "Quillbrook New Release Info${tab}$client_x,$client_y ${width}x$height
$(place Quillbrook 400 0 185 46)
$(place "Download Now" 254 194 158 36)
$(place Exit 502 273 75 25)" \
    "$(timeout 30 "$here/atspi.py" places | grep -E "^(Quillbrook New Release Info|Quillbrook|Exit|Download Now)$tab")"

timeout 30 "$here/atspi.py" press Exit
wait_program
check "pressing Exit through its accessible action ends the program with exit code 0" 0 "$rc"

# With no browser, the warning box: screen readers hear each part the notice paints become
# unavailable (not sensitive) as the box comes, and available as it goes; the buttons keep theirs.
use_private_desktop
start_program
win=$(notice_window)
painted=$(timeout 30 "$here/atspi.py" tree | awk -F "$tab" '$1 == 1 && $2 != "push button" {print $3}')
timeout 30 "$here/atspi.py" sensitivity 8 >"$XDG_RUNTIME_DIR/sensitivity" 2>&1 &
listener=$!
for _ in $(seq 100); do grep -q listening "$XDG_RUNTIME_DIR/sensitivity" && break; sleep 0.1; done
click_at "$win" $((333 * dpi / 96)) $((212 * dpi / 96))  # Download Now, at the screen's density
box=$(warning_box)
sleep 0.5
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
wait_program
wait "$listener"
check "the box comes and goes: each painted part unavailable, then available again, in reading order" \
    "$(echo "$painted" | sed "s/\$/${tab}0/"; echo "$painted" | sed "s/\$/${tab}1/")" \
    "$(sed 1d "$XDG_RUNTIME_DIR/sensitivity")"

# An empty bus address, with the user's own bus socket in the runtime folder: as Qt's D-Bus
# library takes it, that socket is the bus, where the accessibility bridge looks for the
# accessibility bus (there is none on it: the bridge asks, and waits).
bus=$(dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --fork --print-pid)
dbus-monitor --address "unix:path=$XDG_RUNTIME_DIR/bus" >"$XDG_RUNTIME_DIR/monitor" 2>&1 &
monitor=$!
for _ in $(seq 50); do grep -q NameAcquired "$XDG_RUNTIME_DIR/monitor" 2>/dev/null && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS= start_program
win=$(notice_window)
sleep 1
check "an empty bus address and the user's socket: the accessibility bridge asks that bus" yes \
    "$(grep -q "arg0='org.a11y.Bus'" "$XDG_RUNTIME_DIR/monitor" && echo yes)"
[ -n "$win" ] && xdotool windowactivate --sync "$win" key Return
wait_program
kill "$monitor" "$bus"
wait "$monitor" 2>/dev/null
finish
