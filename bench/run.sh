#!/usr/bin/env bash
# Start-up benchmark: the notice program against the dialog tools people would use instead,
# and a bare Xlib window as the floor. Round after round, each program runs one cycle in an X
# session of its own (Xvfb and openbox) with a session bus of its own, as on a desktop: start,
# window mapped and active, Return, end. With SETTING "accessibility" the accessibility bus is
# switched on as well, as a screen reader does.
#
#   bench/run.sh [ROUNDS] [SETTING]        (default 15, desktop)
#
# The peers come from Debian's zenity, yad, gxmessage, kdialog and x11-utils (xmessage); the
# script installs none of them and skips, with a line, those that are missing. Building the
# helpers needs libx11-dev and libxtst-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
setting=${2:-desktop}
bus=(tests/session.sh)
[ "$setting" = accessibility ] && bus+=(--accessibility)
scripts/build.sh >/dev/null
bin=build/bench
mkdir -p "$bin"
cc -O2 -Wall -Wextra -o "$bin/floor" bench/floor.c -lX11
cc -O2 -Wall -Wextra -o "$bin/cycle" bench/cycle.c -lX11 -lXtst

caption="Quillbrook New Release Info"
. tests/release.sh
message="The version of Quillbrook you are trying to install is out of date and has been replaced by a newer release. $version_line"
declare -A command=(
    [notice]="build/app/Quillbrook_Setup_100209"
    [floor]="$bin/floor|$caption"
    [zenity]="zenity|--info|--title=$caption|--text=$message|--ok-label=Exit"
    [yad]="yad|--title=$caption|--text=$message|--button=Exit:0"
    [gxmessage]="gxmessage|-title|$caption|-buttons|Exit:0|-default|Exit|$message"
    [kdialog]="kdialog|--title|$caption|--ok-label|Exit|--msgbox|$message"
    [xmessage]="xmessage|-title|$caption|-buttons|Exit:0|-default|Exit|$message"
)
programs=()
for name in notice floor zenity yad gxmessage kdialog xmessage; do
    IFS='|' read -r -a argv <<<"${command[$name]}"
    if command -v "${argv[0]}" >/dev/null; then
        programs+=("$name")
    else
        echo "skipping $name: ${argv[0]} is not installed"
    fi
done

# One cycle of the program NAME in an X session of its own.
cycle_in_session() {  # cycle_in_session NAME
    local argv
    IFS='|' read -r -a argv <<<"${command[$1]}"
    tests/xsession.sh "${bus[@]}" "$bin/cycle" 20 "$caption" "${argv[@]}" 2>/dev/null | tail -n 1
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
. bench/rounds.sh
run_rounds "$rounds" "$results" cycle_in_session "${programs[@]}"

# Per program: min/median/max of each measure, and the medians as ratios to the floor's.
awk -v programs="${programs[*]}" -f bench/table.awk "$results"

