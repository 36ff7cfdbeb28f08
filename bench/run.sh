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

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for round in $(seq "$rounds"); do
    for name in "${programs[@]}"; do
        IFS='|' read -r -a argv <<<"${command[$name]}"
        line=$(tests/xsession.sh "${bus[@]}" "$bin/cycle" 20 "$caption" "${argv[@]}" 2>/dev/null | tail -n 1) || true
        case "$line" in
            FAIL*|"") echo "round $round, $name: ${line:-FAIL no result}" ;;
            *) echo "$name $line" >>"$results" ;;
        esac
    done
    echo "round $round of $rounds done" >&2
done

# Per program: min/median/max of each measure, and the medians as ratios to the floor's.
awk -v programs="${programs[*]}" '
function sorted(values, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
}
function stat(name, column,    n, i, values) {
    n = 0
    for (i = 1; i <= rows; i++) if (who[i] == name) values[++n] = data[i, column]
    if (n == 0) return "-"
    sorted(values, n)
    median[name, column] = (n % 2) ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    return sprintf("%g / %g / %g", values[1], median[name, column], values[n])
}
{ rows++; who[rows] = $1; for (c = 2; c <= 6; c++) data[rows, c] = $c; if ($4 != 0) bad[$1]++ }
END {
    split(programs, list, " ")
    stat("floor", 2); stat("floor", 3)
    print "| program | runs | mapped ms (min / median / max) | ended ms | CPU ms | peak RSS MB | mapped / floor | ended / floor |"
    print "|---|---|---|---|---|---|---|---|"
    for (k = 1; k in list; k++) {
        p = list[k]; runs = 0
        for (i = 1; i <= rows; i++) if (who[i] == p) runs++
        m = stat(p, 2); e = stat(p, 3); c = stat(p, 5); r = stat(p, 6)
        rss = sprintf("%.1f", median[p, 6] / 1024)
        printf "| %s | %d%s | %s | %s | %g | %s | %.2f | %.2f |\n", p, runs, bad[p] ? " (" bad[p] " non-zero exits)" : "", m, e, median[p, 5], rss,
            median[p, 2] / median["floor", 2], median[p, 3] / median["floor", 3]
    }
}' "$results"
