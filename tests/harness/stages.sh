#!/usr/bin/env bash
# The README's test command runs every stage whatever failed before it: with stand-ins for the
# installation, the builds and ctest, a failed Windows build skips only its own tests, and the
# run still builds and tests Linux, prints the whole table and the count line, and exits 1.
#   stages.sh PROJECT
set -u
. "$(dirname "$0")/../support/lib.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/bin"
cp "$1/scripts/test.sh" "$1/scripts/stage.sh" "$root/scripts/"
stand_in() {  # stand_in FILE EXIT-CODE [LINE]
    printf '#!/bin/sh\n%s\nexit %s\n' "${3:-}" "$2" >"$1"
    chmod +x "$1"
}
stand_in "$root/scripts/install-deps.sh" 0
stand_in "$root/scripts/build-windows.sh" 1 "echo 'a compiler error' >&2"
stand_in "$root/scripts/build.sh" 0 "mkdir -p build"
stand_in "$root/bin/ctest" 0 "echo '100% tests passed, 0 tests failed out of 3'"

PATH="$root/bin:$PATH" bash "$root/scripts/test.sh" >"$root/output" 2>&1
rc=$?
check "a failed stage: the run exits 1" 1 "$rc"
check "the table, every stage in it" \
    "installing passed
Windows build FAILED
Windows tests skipped: the Windows build failed
Linux build passed
Linux tests passed (3 of 3 passed, 0 skipped)" \
    "$(sed -n '/^stage  *time  *result$/,$ p' "$root/output" | sed '1d; /^tests:/d' |
        sed -E 's/^(.{16}) +[-0-9]+( s)?  /\1/; s/ +(passed|FAILED|skipped)/ \1/')"
check "the count line ends the run" "tests: 3 passed, 1 failed, 0 skipped" "$(tail -n 1 "$root/output")"
[ "$failures" -eq 0 ] || cat "$root/output"
finish
