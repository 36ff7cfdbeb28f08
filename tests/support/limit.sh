#!/usr/bin/env bash
# Runs an end-to-end test's COMMAND within a time limit of its own, set well under CTest's, so
# that a hang is reported here, with the step the test had come to (lib.sh's step), rather than
# by CTest's kill: at the limit the command and everything it started in its process group are
# sent TERM (their traps run), and KILL half a minute later.
#   limit.sh SECONDS COMMAND [ARGUMENT...]
set -uo pipefail
limit=$1
shift
TEST_STEP_FILE=$(mktemp)
export TEST_STEP_FILE
trap 'rm -f "$TEST_STEP_FILE"' EXIT
timeout --kill-after=30 "$limit" "$@"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    step=$(cat "$TEST_STEP_FILE")
    echo "FAIL: $(basename "$1") did not end within its own limit of $limit s${step:+, at the step: $step}"
    exit 1
fi
exit "$status"
