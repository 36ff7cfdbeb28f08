#!/usr/bin/env bash
# Both program files: their kinds, stripped of symbols and debugging sections, the oldest Windows
# their headers name, the header's flags, and that they import only Windows system libraries.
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
# Only libraries that every Windows from 7 to 11 lists among its KnownDLLs, which it loads from
# its own folder whatever lies beside the program; every other library is loaded when first
# needed, from the system folder.
known="gdi32.dll kernel32.dll msvcrt.dll user32.dll "
# Nothing that a program without threads of its own never needs: other threads' contexts,
# other processes' handles, a thread library's.
functions() { objdump -p "$1" | awk '/DLL Name:/ {dll = tolower($3)} /^\t[0-9a-f]+\t +[0-9]+  [A-Za-z_]/ {print dll ":" $3}'; }
unwanted='^kernel32.dll:(CreateThread|CreateRemoteThread|SuspendThread|ResumeThread|GetThreadContext|SetThreadContext|OpenProcess|OpenThread|DuplicateHandle)$'
for program in "$1" "$2"; do
    bits=$(file -b "$program" | grep -q x86-64 && echo 64 || echo 32)
    check "$bits-bit header: the oldest Windows, Vista (6.0)" "6.0 6.0" \
        "$(objdump -p "$program" | awk '$1 == "MajorSubsystemVersion" {major = $2} $1 == "MinorSubsystemVersion" {minor = $2}
                                        $1 == "MajorOSystemVersion" {os = $2} $1 == "MinorOSystemVersion" {osminor = $2}
                                        END {print major "." minor, os "." osminor}')"
    check "$bits-bit header: relocatable, no code run from data, aware of Remote Desktop" \
        "DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE" \
        "$(objdump -p "$program" | awk '/^DllCharacteristics/ {on = 1; next} on && /^\t\t/ {print $1; next} {on = 0}' |
           grep -E '^(DYNAMIC_BASE|NX_COMPAT|TERMINAL_SERVICE_AWARE)$' | sort | paste -sd ' ')"
    check "$bits-bit imports: known system libraries only" "$known" "$(imports "$program")"
    check "$bits-bit imports: no thread or process functions" "" "$(functions "$program" | grep -E "$unwanted" | tr '\n' ' ')"
done
exit "$failed"
