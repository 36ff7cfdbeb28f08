# Helpers for the tests that run the built program in a real X session (see xsession.sh).

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}

# Starts the program in the background; its process id in $app.
start_program() {
    "$PROGRAM" >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
    app=$!
}

# The notice window's id, once it is mapped (empty after 10 seconds without it).
notice_window() {
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillbrook New Release Info$' 2>/dev/null | head -n 1
}

# Waits up to 10 seconds for the program to end; its exit code in $rc (124 when it did not end).
wait_program() {
    for _ in $(seq 100); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app" 2>/dev/null; then
        kill "$app"
        wait "$app" 2>/dev/null || true
        rc=124
    else
        rc=0
        wait "$app" || rc=$?
    fi
}

# Where the window's client area starts on the screen: sets $client_x and $client_y.
client_origin() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "client_x=" $4} /Absolute upper-left Y/ {print "client_y=" $4}')"
}

finish() {
    if [ "$failures" -eq 0 ]; then echo "all checks passed"; exit 0; fi
    echo "$failures check(s) failed"
    exit 1
}
