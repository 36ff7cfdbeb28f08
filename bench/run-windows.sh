#!/usr/bin/env bash
# Windows start-up benchmark under wine64: the notice's 64-bit program against a bare Win32
# window of the same caption, frame and client size (bench/floor-win32.c), and against what any
# themed dialog pays: that window with the common controls of version 6, two push buttons and
# two lines of text in an outline font (bench/floor-win32-themed.c). As on a desktop
# where Windows runs, everything happens in one X session (Xvfb and openbox) and one wine
# prefix whose wineserver stays up; each program runs once unmeasured, then round after round,
# interleaved, one cycle each: start, window mapped and active, window drawn (its pixels final),
# Return, end. CPU is the
# program's process alone (the shared wineserver's is not counted).
#
#   bench/run-windows.sh [ROUNDS]        (default 10)
#
# Then the program's start phase by phase, from the benchmark's own build of it (bench target
# "phases", bench/phases-win32.cpp), in the same session after the rounds, beside the themed
# dialog's (its source built with PHASES): of five runs of each, the one whose first paint ends
# in the middle. The programs are built by bench/CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
scripts/install-deps.sh bench
scripts/build-windows.sh >/dev/null
cmake --build build-win64 --target bench >/dev/null
cmake -S . -B build >/dev/null
cmake --build build --target cycle >/dev/null
bin=build-win64/bench
driver=build/bench/cycle

prefix=$(mktemp -d)
results=$(mktemp)
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix" "$results"' EXIT
tests/support/wine.sh --new-prefix "$prefix" >/dev/null

tests/support/xsession.sh --limit 14400 bash -c '
    prefix=$1 rounds=$2 bin=$3 results=$4 driver=$5
    export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
    /usr/lib/wine/wineserver -p
    declare -A program=([notice]=build-win64/app/Quillbrook_Setup_100209.exe [floor]=$bin/floor-win32.exe
                        [themed]=$bin/floor-win32-themed.exe)
    cycle() { "$driver" 30 "Quillbrook New Release Info" /usr/lib/wine/wine64 "${program[$1]}" 2>/dev/null | tail -n 1; }
    for name in notice floor themed; do cycle "$name" >/dev/null; done
    . bench/rounds.sh
    run_rounds "$rounds" "$results" cycle notice floor themed
    for run in 1 2 3 4 5; do
        /usr/lib/wine/wine64 "$bin/phases.exe" | tr -d "\r" >"$results.phases$run"
        /usr/lib/wine/wine64 "$bin/floor-win32-themed-phases.exe" | tr -d "\r" >"$results.themed$run"
    done
' run-windows "$prefix" "$rounds" "$bin" "$results" "$driver"

awk -v programs="notice floor themed" -f bench/table.awk "$results"
echo
# Of five runs of PROGRAM's phases, the one whose first paint ends in the middle.
median_phases() {
    local run
    for run in "$results.$1"*; do echo "$(awk '/first paint ends/ {print $1}' "$run") $run"; done |
        sort -n | sed -n 3p | cut -d ' ' -f 2
}
echo "The notice's start, phase by phase (ms from the process's creation), from the median of 5 runs"
echo "(by the end of the first paint):"
cat "$(median_phases phases)"
echo
echo "The themed dialog's, the same way (bench/floor-win32-themed.c built with PHASES):"
cat "$(median_phases themed)"
rm -f "$results".phases* "$results".themed*
