#!/usr/bin/env bash
# Both program files: their kinds, stripped of symbols and debugging sections, and that they
# import only Windows system libraries.
#   files.sh PROGRAM_64 PROGRAM_32
set -u
failed=0
check() {  # what, expected, actual
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failed=1; fi
}
kind() { file -b "$1" | sed 's/, [0-9]* sections$//'; }
imports() { objdump -p "$1" | awk '/DLL Name:/ {print tolower($3)}' | sort | tr '\n' ' '; }

check "64-bit kind" "PE32+ executable (GUI) x86-64 (stripped to external PDB), for MS Windows" "$(kind "$1")"
check "32-bit kind" "PE32 executable (GUI) Intel 80386 (stripped to external PDB), for MS Windows" "$(kind "$2")"
check "the release file is under 1 MB" yes "$( [ "$(stat -c %s "$2")" -lt 1048576 ] && echo yes)"
for program in "$1" "$2"; do
    check "no debugging sections in $(basename "$(dirname "$(dirname "$program")")")" "" \
        "$(objdump -h "$program" | awk '$2 ~ /^\.debug/ {print $2}')"
done
system="comctl32.dll gdi32.dll kernel32.dll msimg32.dll msvcrt.dll ole32.dll oleacc.dll oleaut32.dll user32.dll uxtheme.dll "
check "64-bit imports" "$system" "$(imports "$1")"
check "32-bit imports" "$system" "$(imports "$2")"
exit "$failed"
