#!/usr/bin/env bash
# Start-up benchmark: the notice program against the dialog tools people would use instead, a
# minimal Qt Widgets program as the toolkit's floor and a bare Xlib window as the floor of all.
# One cycle: start, window mapped and active, window drawn (its pixels final), Return, end.
#
#   bench/run.sh [ROUNDS] [SETTING]        (default 15, desktops)
#
# SETTING:
#   desktops       as on the desktops users have, one after the other: for each, one X session
#                  (Xvfb and openbox) with one session bus for the whole run, where every program
#                  has run once, unmeasured, before the rounds (a desktop's X server has run
#                  toolkit programs long before the notice opens; GTK, for one, probes the GL
#                  visuals once per X server and stores the answer on it), every program started
#                  as that desktop starts it: no desktop named, GNOME (XDG_CURRENT_DESKTOP=GNOME,
#                  where Debian's Qt loads its GTK theme if installed, as it is by default), KDE
#                  (with KDE_SESSION_VERSION=5) and XFCE
#   gnome, kde, xfce, none
#                  one of those
#   accessibility  no desktop named, with the accessibility bus on, as a screen reader has it
#   cold           each cycle in a new X session with a new session bus, as the first program
#                  after the X server started
# Rounds are interleaved: in each, every program runs one cycle.
#
# The peers come from Debian's zenity, yad, gxmessage, kdialog and x11-utils (xmessage); the
# script installs none of them and skips, with a line, those that are missing. The helpers are
# built by bench/CMakeLists.txt.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$0")/.."
rounds=${1:-15}
setting=${2:-desktops}
case "$setting" in
    desktops)
        for desktop in none gnome kde xfce; do "$script" "$rounds" "$desktop"; done
        exit ;;
    none | gnome | kde | xfce | cold) bus=(tests/support/session.sh) ;;
    accessibility) bus=(tests/support/session.sh --accessibility) ;;
    *) echo "bench/run.sh: no setting \"$setting\" (desktops, none, gnome, kde, xfce, accessibility or cold)" >&2; exit 2 ;;
esac
# How the desktop starts every program.
case "$setting" in
    gnome) desktop=(XDG_CURRENT_DESKTOP=GNOME) ;;
    kde) desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5) ;;
    xfce) desktop=(XDG_CURRENT_DESKTOP=XFCE) ;;
    *) desktop=() ;;
esac
scripts/install-deps.sh bench
scripts/build.sh >/dev/null
cmake --build build --target bench >/dev/null
export bin=build/bench

export caption="Quillbrook New Release Info"
. tests/support/release.sh
export message="The version of Quillbrook you are trying to install is out of date and has been replaced by a newer release. $version_line"

# The command line of the program NAME, its words separated by "|".
command_of() {
    case "$1" in
        notice) echo "build/app/Quillbrook_Setup_100209" ;;
        floor) echo "$bin/floor|$caption" ;;
        floor-qt) echo "$bin/floor-qt|$caption|$message" ;;
        zenity) echo "zenity|--info|--title=$caption|--text=$message|--ok-label=Exit" ;;
        yad) echo "yad|--title=$caption|--text=$message|--button=Exit:0" ;;
        gxmessage) echo "gxmessage|-title|$caption|-buttons|Exit:0|-default|Exit|$message" ;;
        kdialog) echo "kdialog|--title|$caption|--ok-label|Exit|--msgbox|$message" ;;
        xmessage) echo "xmessage|-title|$caption|-buttons|Exit:0|-default|Exit|$message" ;;
    esac
}

# One cycle of the program NAME in the X session at hand: the cycle driver's last line.
cycle() {  # cycle NAME
    local argv
    IFS='|' read -r -a argv <<<"$(command_of "$1")"
    "$bin/cycle" 20 "$caption" "${argv[@]}" 2>/dev/null | tail -n 1
}

programs=()
for name in notice floor floor-qt zenity yad gxmessage kdialog xmessage; do
    IFS='|' read -r -a argv <<<"$(command_of "$name")"
    if command -v "${argv[0]}" >/dev/null; then
        programs+=("$name")
    else
        echo "skipping $name: ${argv[0]} is not installed"
    fi
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT
functions="$(declare -f command_of cycle); . bench/rounds.sh"
if [ "$setting" = cold ]; then
    cycle_in_new_session() { tests/support/xsession.sh "${bus[@]}" bash -c "$functions; cycle \"\$1\"" cycle "$1"; }
    . bench/rounds.sh
    run_rounds "$rounds" "$results" cycle_in_new_session "${programs[@]}"
else
    tests/support/xsession.sh --limit 14400 "${bus[@]}" env "${desktop[@]}" bash -c "$functions"'
        rounds=$1 results=$2
        shift 2
        for name in "$@"; do cycle "$name" >/dev/null; done  # the run before the rounds, unmeasured
        run_rounds "$rounds" "$results" cycle "$@"' run "$rounds" "$results" "${programs[@]}"
fi

echo "setting: $setting"
awk -v programs="${programs[*]}" -f bench/table.awk "$results"
