#!/usr/bin/env bash
# The Windows program under wine64 as a user meets it: the window as the window manager sees
# it, the task bar, the keys, every link with a browser that notes what it is given, the
# warning when no program opens http addresses, a higher screen density, and what a screen
# reader meets, read from another process through MSAA by the program MSAA (msaa.cpp). Runs in
# a copy of the wine prefix TEMPLATE of its own.
#   e2e.sh TEMPLATE PROGRAM MSAA PLANTED LAUNCHER WAYOUT        (inside xsession.sh)
# PLANTED is a folder of libraries named as system libraries, each of which leaves a mark beside
# itself when loaded (planted.c); LAUNCHER starts the program with a show command (launcher.cpp);
# WAYOUT takes a way out that Windows takes (wayout.cpp).
set -u
template=$1
PROGRAM=$2
MSAA=$3
PLANTED=$4
LAUNCHER=$5
WAYOUT=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/lib.sh"
prefix=$(mktemp -d)
opened="$prefix/opened"
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
cp -a "$template/." "$prefix/"
registry() { "$here/../support/wine.sh" "$prefix" reg "$@" /f >/dev/null 2>&1; }
program_wrapper=("$here/../support/wine.sh" "$prefix")
start() { start_program "${program_wrapper[@]}"; }
# A program of the prefix beside the running notice: not through wine.sh, which waits for every
# program of the prefix to end, the notice included.
beside_notice() { WINEPREFIX="$prefix" WINEDEBUG=-all /usr/lib/wine/wine64 "$@"; }
msaa() { beside_notice "$MSAA" "$@" 2>&1 | tr -d '\r'; }

# A browser that notes each address it is given: wine hands http addresses to the programs
# that this value lists.
write_recorder "$prefix/recorder.sh"
registry add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$prefix/recorder.sh"

# ---- The window
start
win=$(notice_window)
[ -n "$win" ] || { fail "no notice window appeared"; cat "$XDG_RUNTIME_DIR/program.log"; finish; }
sleep 0.5
check "one notice window" 1 "$(xdotool search --onlyvisible --name '^Quillbrook New Release Info$' | wc -l)"
check "caption" '_NET_WM_NAME(UTF8_STRING) = "Quillbrook New Release Info"' "$(xprop -id "$win" _NET_WM_NAME)"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
check "minimum size" "minimum size: 589 by 302" "$(echo "$hints" | grep -o 'minimum size: .*')"
check "maximum size" "maximum size: 589 by 302" "$(echo "$hints" | grep -o 'maximum size: .*')"
state=$(xprop -id "$win" _NET_WM_STATE)
check "stays on top" yes "$(echo "$state" | grep -q _NET_WM_STATE_ABOVE && echo yes)"
check "not in the task bar itself" yes "$(echo "$state" | grep -q _NET_WM_STATE_SKIP_TASKBAR && echo yes)"
# Motif functions: no minimise (8) or maximise (16). Wine allows a close (32) whatever the style;
# a close ends the program like Exit.
read -r _ functions _ <<<"$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')"
check "no minimise or maximise" 0 "$((functions & (8 | 16)))"

# Exactly one window is offered to the task bar, and it bears the program's title.
taskbar=""
for client in $(taskbar_windows); do
    taskbar+="$(xprop -id "$client" _NET_WM_NAME | sed 's/.*= //')|"
done
check "the task bar's one window" '"Quillbrook_Setup_1.0.0.209"|' "$taskbar"

client_size "$win"
check "client area" "589x302" "${width}x${height}"
# The whole window, caption included, is centred: the client area sits lower by half the caption.
client_origin "$win"
check "centred across" yes "$( [ $((2 * client_x + width - 1024)) -ge -1 ] && [ $((2 * client_x + width - 1024)) -le 1 ] && echo yes)"
below=$((2 * client_y + height - 768))
check "centred down, caption included" yes "$( [ "$below" -ge 10 ] && [ "$below" -le 40 ] && echo yes)"

xdotool windowactivate --sync "$win" key Escape
sleep 0.5
check "Escape does nothing" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
xdotool windowactivate --sync "$win" key Return
wait_program
check "Enter at start ends the program with exit code 0" 0 "$rc"
check "Exit opens nothing" "" "$(cat "$opened" 2>/dev/null)"

# ---- The links
. "$here/../support/release.sh"
try_action "upper link" click_upper_link "$home_page"
try_action "lower link" click_lower_link "$home_page"
try_action "Download Now, clicked" click_download "$download"
try_action "Download Now, Tab then Enter" tab_then_enter "$download"
try_action "Download Now, Tab, another window, the notice again, Enter" trip_by_caption_then_enter "$download"
try_action "Download Now, Tab, another window, the task bar, Enter" trip_by_taskbar_then_enter "$download"

# ---- Closing the program's task bar window ("Close window" there, or Alt+Tab's close) ends it
start
win=$(notice_window)
sleep 0.5
wmctrl -i -c "$(taskbar_window)"
wait_program
check "closing the task bar's window ends the program with exit code 0" 0 "$rc"

# ---- Run from a download folder that also holds files named as system libraries, with wine
# told to prefer such files to its own: none is loaded, whatever the notice is asked to do.
# (Not msimg32 or ole32: wine's own uxtheme and imm32 load those on their own, through the
# search path the process started with, which Windows' loader does not.)
downloads="$prefix/drive_c/users/Downloads"
mkdir -p "$downloads"
cp "$PROGRAM" "$PLANTED"/*.dll "$downloads/"
built=$PROGRAM
PROGRAM="$downloads/$(basename "$built")"
# A screen reader's request, then a link: the libraries of both load when first needed.
read_then_click_upper_link() { msaa tree >/dev/null; click_upper_link "$1"; }
export WINEDLLOVERRIDES="uxtheme,oleacc,oleaut32,dwmapi,comctl32,shell32=n,b"
cd "$downloads" || exit 1
try_action "from a folder with planted libraries, the upper link" read_then_click_upper_link "$home_page"
cd - >/dev/null || exit 1
unset WINEDLLOVERRIDES
PROGRAM=$built
check "no library loaded from the program's folder" "" "$(cd "$downloads" && ls -- *.loaded 2>/dev/null)"

# ---- What a screen reader meets, read from another process: every text, both links and the
# logo as elements of the form's own object, each button once, as its own window's object (what
# wine's standard object says of it: a client area, where Windows says a push button, and no
# default state or action); places in the client area (a text's size is its font's), states and
# default actions; the message, read with the window's name; the focus, and what lies at a
# point; one focus event per move; a link followed through its action.
start
win=$(notice_window)
sleep 0.5
tab=$'\t'
expected="0${tab}dialog${tab}Quillbrook New Release Info${tab}focusable${tab}0,0 589x302${tab}
1${tab}graphic${tab}Quillbrook${tab}read-only${tab}400,0 185x46${tab}
1${tab}static text${tab}Dear User, ${tab}read-only${tab}121,35${tab}
1${tab}static text${tab}      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release.${tab}read-only${tab}145,63${tab}
1${tab}static text${tab}        Please, visit ${tab}read-only${tab}159,139${tab}
1${tab}link${tab}$site_host${tab}linked${tab}271,138${tab}Jump
1${tab}static text${tab} or  press on the ${tab}read-only${tab}403,139${tab}
1${tab}static text${tab}'Download Now' button below to get the latest version of the program.${tab}read-only${tab}149,158${tab}
1${tab}client${tab}Download Now${tab}focusable${tab}254,194 158x36${tab}
1${tab}static text${tab}$version_line${tab}read-only${tab}243,235${tab}
1${tab}link${tab}$site_host${tab}linked${tab}3,248${tab}Jump
1${tab}client${tab}Exit${tab}focusable,focused${tab}502,273 75x25${tab}"
tree=$(msaa tree)
check "screen reader: the window, its texts, links, logo and buttons in reading order" "$expected" \
    "$(echo "$tree" | head -n -1 | sed -E "/${tab}(static text|link)${tab}/ s/ [0-9]+x[0-9]+${tab}/${tab}/")"
check "screen reader: the window's description is its whole message" \
    "Dear User, The version of Quillbrook you are trying to install is out of date and has been replaced by a newer release. Please, visit $site_host or press on the 'Download Now' button below to get the latest version of the program. $version_line" \
    "$(echo "$tree" | tail -n 1)"
check "screen reader: the focus at start" "Exit" "$(msaa focus)"
check "screen reader: what lies under the logo's middle" "Quillbrook" "$(msaa hit 492 23)"
check "screen reader: what lies under Exit" "Exit" "$(msaa hit 540 285)"
check "screen reader: what lies where two texts overlap: the one drawn last" " or  press on the " "$(msaa hit 404 145)"
xdotool windowactivate --sync "$win"
sleep 0.3
# Straight to the file, whose first line tells that the listener listens.
beside_notice "$MSAA" focusevents 3 >"$prefix/focusevents" 2>&1 &
listener=$!
for _ in $(seq 100); do grep -q listening "$prefix/focusevents" 2>/dev/null && break; sleep 0.1; done
xdotool key Tab
wait "$listener"
check "screen reader: Tab raises one focus event, for Download Now" "Download Now" \
    "$(sed 1d "$prefix/focusevents" | tr -d '\r')"
check "screen reader: the focus after Tab" "Download Now" "$(msaa focus)"
check "screen reader: Download Now focused now, Exit not" \
    "Download Now=focusable,focused|Exit=focusable" \
    "$(msaa tree | awk -F "$tab" '$2 == "client" {print $3 "=" $4}' | paste -sd '|')"
rm -f "$opened"
msaa do "$site_host"
wait_program
check "screen reader: following the upper link ends the program with exit code 0" 0 "$rc"
check "screen reader: following the upper link opens the home page" "$home_page" "$(recorded)"

# ---- No program for http addresses: one warning, and OK ends the program
"$here/../support/wine.sh" "$prefix" reg export 'HKCR\http' "Z:$prefix/http.reg" /y >/dev/null 2>&1
registry delete 'HKCR\http'
rm -f "$opened"
# While the warning is up, a screen reader hears the notice's window and every part it paints as
# unavailable, while the buttons keep their look (the box disables its owner only, as Windows'
# boxes do); a link's action is refused, though the browser is back by then and would open it.
screen_reader_while_box() {
    local tree
    tree=$(msaa tree | head -n -1)
    check "screen reader while the box is up: the window unavailable" yes \
        "$(echo "$tree" | head -n 1 | cut -f 4 | grep -q unavailable && echo yes)"
    check "screen reader while the box is up: every painted part unavailable" "" \
        "$(echo "$tree" | sed 1d | awk -F "$tab" '$2 != "client" {print $4}' | grep -v unavailable)"
    check "screen reader while the box is up: the buttons as they were" "Download Now=focusable|Exit=focusable" \
        "$(echo "$tree" | awk -F "$tab" '$2 == "client" {print $3 "=" $4}' | paste -sd '|')"
    check "screen reader while the box is up: the browser back" yes \
        "$(beside_notice reg import "Z:$prefix/http.reg" >/dev/null 2>&1 && echo yes)"
    msaa do "$site_host" >/dev/null
    check "screen reader while the box is up: a link's action refused" "" "$(recorded)"
}
start
win=$(notice_window)
sleep 0.5
check_warning_then_end "$win" screen_reader_while_box

# ---- The ways out that Windows takes, while the warning box is up: the session's end, Restart
# Manager's close, the task bar's "Close window". Each closes the box and the notice, and the
# program ends with exit code 0.
registry delete 'HKCR\http'
for way in end closeapp taskbar; do
    start
    win=$(notice_window)
    sleep 0.5
    click_download "$win"
    check "$way, the box up: the box is up" yes "$( [ -n "$(warning_box)" ] && echo yes)"
    beside_notice "$WAYOUT" "$way" >/dev/null 2>&1
    wait_program
    check "$way, the box up: exit code 0" 0 "$rc"
done
beside_notice reg import "Z:$prefix/http.reg" >/dev/null 2>&1

# ---- A launcher's show command (a shortcut's "Run: Minimised", `start /min`, an installer that
# starts the program without taking the foreground): the notice shows as asked; minimised, it
# comes back whole from the task bar; a usual start is in front. Closed, it ends with 0. Shown
# without activation, whether the notice is in front is the window manager's here, not the
# program's: openbox focuses every new window, and wine tells it nothing of the show command; so
# that row checks no "in front", and the driver test counts the program's own activation calls.
while IFS='|' read -r what show expected; do
    launched=$("$here/../support/wine.sh" "$prefix" "$LAUNCHER" "$show" "Z:$PROGRAM" 2>/dev/null | tr -d '\r' | paste -sd '|')
    [[ "$expected" == *"in front"* ]] || launched=$(sed 's/, in front [01]//' <<<"$launched")
    check "started $what" yes "$(grep -qxE "$expected" <<<"$launched" && echo yes || echo "no: $launched")"
done <<'TABLE'
as usual|1|shown 1, minimised 0, in front 1\|exit code 0
minimised, not activated|7|shown 0, minimised 1, in front 0\|restored: shown 1, minimised 0, in front 1\|exit code 0
minimised|2|shown 0, minimised 1, in front 0\|restored: shown 1, minimised 0, in front 1\|exit code 0
not activated|4|shown 1, minimised 0\|exit code 0
TABLE

# ---- At 144 dpi the whole form scales by half as much again
registry add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144
start
win=$(notice_window)
sleep 0.5
client_size "$win"
check "client area at 144 dpi" "884x453" "${width}x${height}"
check "screen reader at 144 dpi: the logo's and the buttons' places" "600,0 278x69|381,291 237x54|753,410 113x37" \
    "$(msaa tree | awk -F '\t' '$3 == "Quillbrook" || $3 == "Exit" || $3 == "Download Now" {print $5}' | paste -sd '|')"
xdotool windowactivate --sync "$win" key Return
wait_program
check "at 144 dpi Enter ends the program with exit code 0" 0 "$rc"

finish
