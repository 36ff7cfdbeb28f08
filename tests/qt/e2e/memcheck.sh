#!/usr/bin/env bash
# The program's whole life (start, Exit) under valgrind's memcheck: no memory error and no leak.
#   memcheck.sh PROGRAM SUPPRESSIONS        (inside xsession.sh)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"
log="$XDG_RUNTIME_DIR/memcheck.log"

start_program valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=99 --suppressions="$2" --num-callers=40 --log-file="$log"
win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Quillbrook New Release Info$' | head -n 1)
[ -n "$win" ] || fail "no notice window under valgrind"
xdotool windowactivate --sync "$win" key Return
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait_program
check "memcheck finds nothing and the program ends with exit code 0" 0 "$rc"
[ "$rc" = 0 ] || cat "$log"
finish
