#!/usr/bin/env bash
# Runs every test of a GoogleTest program under wine, each in a process of its own as on Linux
# (the application is per process), and says which failed.
#   each-test.sh PREFIX PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
program=$2
tests=$("$here/wine.sh" "$prefix" "$program" --gtest_list_tests | tr -d '\r' |
        awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}')
[ -n "$tests" ] || { echo "FAIL: $program lists no tests"; exit 1; }
passed=0
failed=()
for test in $tests; do
    if output=$("$here/wine.sh" "$prefix" "$program" --gtest_filter="$test" 2>&1); then
        passed=$((passed + 1))
    else
        failed+=("$test")
        echo "$output" | tr -d '\r'
    fi
done
echo "$passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ] || { printf 'FAILED: %s\n' "${failed[@]}"; exit 1; }
