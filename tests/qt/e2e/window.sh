#!/usr/bin/env bash
# The notice window as the window manager sees it, and the ways out of it.
#   window.sh PROGRAM        (inside xsession.sh)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"
. "$(dirname "$0")/../../support/release.sh"

start_program
win=$(notice_window)
[ -n "$win" ] || { fail "no notice window appeared"; cat "$XDG_RUNTIME_DIR/program.log"; finish; }

check "one notice window" 1 "$(xdotool search --onlyvisible --name '^Quillbrook New Release Info$' | wc -l)"
check "caption" '_NET_WM_NAME(UTF8_STRING) = "Quillbrook New Release Info"' "$(xprop -id "$win" _NET_WM_NAME)"
check "task bar name" '_NET_WM_ICON_NAME(UTF8_STRING) = "Quillbrook_Setup_1.0.0.209"' "$(xprop -id "$win" _NET_WM_ICON_NAME)"
check "icon name" 'WM_ICON_NAME(STRING) = "Quillbrook_Setup_1.0.0.209"' "$(xprop -id "$win" WM_ICON_NAME)"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
check "minimum size" "program specified minimum size: 589 by 302" "$(echo "$hints" | grep -o 'minimum size: .*' | sed 's/^/program specified /')"
check "maximum size" "program specified maximum size: 589 by 302" "$(echo "$hints" | grep -o 'maximum size: .*' | sed 's/^/program specified /')"
check "stays on top" yes "$(xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes)"
check "icon is 32 x 32" yes "$(xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && echo yes)"

# _MOTIF_WM_HINTS = flags, functions, decorations, ...: functions given, with no close (32),
# minimise (8) or maximise (16).
read -r flags functions _ <<<"$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')"
check "Motif hints give the functions" 1 "$((flags & 1))"
check "Motif hints allow no close, minimise or maximise" 0 "$((functions & (8 | 16 | 32)))"

client_size "$win"
check "client area" "589x302" "${width}x${height}"
client_origin "$win"
check "centred across" yes "$( [ $((2 * client_x + width - 1024)) -ge -1 ] && [ $((2 * client_x + width - 1024)) -le 1 ] && echo yes)"
check "centred down" yes "$( [ $((2 * client_y + height - 768)) -ge -1 ] && [ $((2 * client_y + height - 768)) -le 1 ] && echo yes)"

xdotool key Return
wait_program
check "Enter ends the program with exit code 0" 0 "$rc"

# A user is never trapped: closing through the window manager ends it as well.
start_program
# The window that a search found may be one the window system is still replacing (xdotool then
# reports BadWindow): the search is made again.
for _ in 1 2 3; do
    win=$(notice_window)
    sleep 0.5
    xdotool windowactivate --sync "$win" key alt+F4 2>/dev/null && break
done
wait_program
check "closing the window ends the program with exit code 0" 0 "$rc"

# Escape leaves the window open: the keys after it still reach the notice, which opens the
# download for Tab and Enter (a recorder stands in for the browser), so a late effect of Escape
# shows too.
use_private_desktop
register_recorder
start_program
win=$(notice_window)
xdotool windowactivate --sync "$win" key Escape
check "Escape does nothing at once" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
tab_then_enter "$win"
wait_program
check "nor later: Tab and Enter then open the download and end the program with exit code 0" "0 $download" \
    "$rc $(recorded)"

finish
