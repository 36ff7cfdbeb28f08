#!/usr/bin/env bash
# The program run from a folder where anything may lie beside it, as a Downloads folder: a qt.conf
# and a qt6.conf that point Qt elsewhere, and a Qt style plug-in (PLANTED, which leaves a mark
# beside itself when loaded) in platforms/ and styles/, offered for the styles that desktops ask
# for. The notice works as usual, on a Plasma setting too, nothing planted runs, and nothing under
# the folder is opened.
#   planted.sh PROGRAM PLANTED        (inside xsession.sh)
set -u
. "$(dirname "$0")/../../support/lib.sh"
. "$(dirname "$0")/../../support/release.sh"
use_private_desktop
downloads=$(mktemp -d)
trap 'rm -rf "$downloads" "$desktop"' EXIT
cp "$1" "$downloads/"
PROGRAM="$downloads/$(basename "$1")"
printf '[Paths]\nPrefix=/nonexistent\nPlugins=/nonexistent\n' | tee "$downloads/qt.conf" >"$downloads/qt6.conf"
for folder in platforms styles platformthemes; do
    mkdir -p "$downloads/$folder"
    cp "$2" "$downloads/$folder/"
done
register_recorder

try_action "no desktop named: the notice works beside a hostile qt.conf" click_download "$download"
# Plasma's theme asks for its own style, "breeze", which the planted plug-in offers.
program_wrapper=(env XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5)
try_action "Plasma: the notice works beside a hostile qt.conf" click_download "$download"
# A user who names a style that no installed plug-in offers makes Qt look for it in every plug-in
# folder it knows: the planted one would be found there if the program's folder were one.
program_wrapper=(env QT_STYLE_OVERRIDE=breeze)
try_action "a style asked for that Qt lacks: the notice works beside a hostile qt.conf" click_download "$download"
program_wrapper=()
check "no planted plug-in ran" "" "$(cd "$downloads" && ls -- */*.loaded 2>/dev/null)"

start_program strace -f -qq -o "$desktop/trace" -e trace=open,openat,stat,newfstatat,statx,access
win=$(notice_window)
[ -n "$win" ] && xdotool windowactivate --sync "$win" key Return
wait_program
check "traced: the program ends with exit code 0" 0 "$rc"
# The folder itself is only asked whether it exists (as Qt asks of a plug-in folder it is told of,
# which is how the program takes it off Qt's list), never opened or listed. strace splits a call
# that another thread's call interrupts ("<unfinished ...>"), so the question is matched as it
# starts.
check "nothing in the program's folder is opened or looked at, nor the folder listed" "" \
    "$(grep -F -e "\"$downloads/" -e "\"$downloads\"" "$desktop/trace" | grep -v -e 'execve' -e "access(\"$downloads\", F_OK" |
       head -n 3)"
finish
