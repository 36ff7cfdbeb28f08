#!/usr/bin/env bash
# What keeps the end-to-end tests bounded, tested without an X server: limit.sh ends a command at
# its limit, runs the command's traps and names the step it had come to; an X tool is given an
# answer within its bound, and one asked of an empty window id fails at once, saying so.
set -u
support=$(cd "$(dirname "$0")/../support" && pwd)
. "$support/lib.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# ---- limit.sh: a command that waits for ever, with a trap and a step of its own
start=$SECONDS
"$support/limit.sh" 2 bash -c '
    . "$1/lib.sh"
    trap "echo trapped >\"$2/trap\"; exit 1" TERM
    step "waiting for a window that never comes"
    sleep 60 & wait' waiting "$support" "$out" >"$out/limit" 2>&1
rc=$?
check "limit.sh: the test fails" 1 "$rc"
check "limit.sh: the command is ended at the limit" yes "$( [ $((SECONDS - start)) -lt 20 ] && echo yes)"
check "limit.sh: the command's trap ran" trapped "$(cat "$out/trap" 2>/dev/null)"
check "limit.sh: says so, naming the step" \
    "FAIL: bash did not end within its own limit of 2 s, at the step: waiting for a window that never comes" \
    "$(tail -n 1 "$out/limit")"
"$support/limit.sh" 20 bash -c 'exit 3'
check "limit.sh: a command that ends in time keeps its exit code" 3 "$?"

# ---- The X tools' bounds (each in a subshell, which counts its own failures)
start=$SECONDS
(DISPLAY=:0 xwininfo -id "" >/dev/null) 2>"$out/empty"
rc=$?
check "an empty window id: the query fails" 1 "$rc"
check "an empty window id: at once" yes "$( [ $((SECONDS - start)) -lt 2 ] && echo yes)"
check "an empty window id: says so" "FAIL: xwininfo -id : no window id" "$(cat "$out/empty")"
start=$SECONDS
(bounded_x_tool 1 sleep 30) 2>"$out/slow"
rc=$?
check "a tool that does not answer: ended at its bound" "124 yes" "$rc $( [ $((SECONDS - start)) -lt 10 ] && echo yes)"
check "a tool that does not answer: says so" "FAIL: sleep 30: no answer within 1 s" "$(cat "$out/slow")"
finish
