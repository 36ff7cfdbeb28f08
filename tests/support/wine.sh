#!/usr/bin/env bash
# Runs a Windows program under wine64 in the wine prefix PREFIX, or makes that prefix anew:
# Mono and Gecko left out, the fonts that the notice names replaced by the ones the Linux program
# falls back to, so that both show the same texts alike, and no debugger started for a program
# that crashes (it would hold the program until the test's limit): the crash ends it.
#   wine.sh --new-prefix PREFIX
#   wine.sh PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail
# Any overrides already given are kept.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
if [ "$1" = --new-prefix ]; then
    export WINEPREFIX=$2
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    for font in Verdana Tahoma "MS Sans Serif" "Microsoft Sans Serif"; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
    done
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d false \
        /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    [ -d "$WINEPREFIX/drive_c" ] || { echo "no wine prefix could be made in $WINEPREFIX"; exit 1; }
    echo "wine prefix ready: $WINEPREFIX"
    exit 0
fi
export WINEPREFIX=$1
shift
"$wine" "$@" && status=0 || status=$?
/usr/lib/wine/wineserver -w
exit "$status"
