#!/usr/bin/env bash
# The suite's last test: no process that a test started is still running. Every test runs with
# the suite's mark in its environment, and whatever it starts inherits it (X servers, window
# managers, compositors, bus daemons and what they start, screen readers, speech servers, wine
# servers). Processes that are on their way out are given a few seconds; what is left then is
# named, and the test fails. (Two runs of the suite at once in one build folder share the mark.)
#   leftovers.sh        (run by the suite, with the mark QUILLBROOK_TEST_SUITE set)
set -u
# The script itself and what it runs go without the mark.
[ -n "${QUILLBROOK_TEST_SUITE:-}" ] &&
    exec env -u QUILLBROOK_TEST_SUITE SOUGHT_MARK="QUILLBROOK_TEST_SUITE=$QUILLBROOK_TEST_SUITE" "$0"
mark=${SOUGHT_MARK:?no mark of the suite given}

marked() {
    grep -lzxF -- "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}

while :; do
    left=$(marked)
    [ -z "$left" ] && { echo "no process of the suite is left running"; exit 0; }
    [ "$SECONDS" -ge 10 ] && break
    sleep 0.2
done
echo "FAIL: processes that the tests started are still running:"
for pid in $left; do
    echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    # Where it ran: which test's displays and runtime folder.
    echo "    $(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -E '^(DISPLAY|WAYLAND_DISPLAY|XDG_RUNTIME_DIR)=' | paste -sd ' ')"
done
exit 1
