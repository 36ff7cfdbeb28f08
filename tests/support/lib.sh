# Helpers for the tests that run the built program in a real X session (see xsession.sh).

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}
# Says what the test does now, also to limit.sh, which names it if the test runs out of its time.
step() {
    echo "-- $*"
    [ -n "${TEST_STEP_FILE:-}" ] && echo "$*" >"$TEST_STEP_FILE"
    return 0
}

# No X tool waits without a limit: xdotool's --sync waits for good for a window that never comes
# or never becomes active, and xwininfo and xprop given an empty window id wait for a click on
# some window. Each call here is bounded, and one given an empty id fails at once; a failure
# says what was asked (on standard error: the answer may be captured).
bounded_x_tool() {  # bounded_x_tool SECONDS TOOL ARGUMENT...
    local limit=$1 previous="" argument rc
    shift
    for argument in "$@"; do
        if [ "$previous" = -id ] && [ -z "$argument" ]; then
            echo "FAIL: $*: no window id" >&2
            failures=$((failures + 1))
            return 1
        fi
        previous=$argument
    done
    timeout --foreground "$limit" "$@"
    rc=$?
    if [ "$rc" -eq 124 ]; then
        echo "FAIL: $*: no answer within $limit s" >&2
        failures=$((failures + 1))
    fi
    return "$rc"
}
xdotool() { bounded_x_tool 30 xdotool "$@"; }
xwininfo() { bounded_x_tool 10 xwininfo "$@"; }
xprop() { bounded_x_tool 10 xprop "$@"; }

# Starts the program in the background, under WRAPPER if one is given; the process id in $app.
# Where the test names an environment watch (ENVIRONMENT_WATCH: tests/qt/e2e/environmentwatch.c)
# it is preloaded: a write to the environment while a second thread runs ends the program, and
# wait_program says so.
start_program() {  # start_program [WRAPPER...]
    env ${ENVIRONMENT_WATCH:+"LD_PRELOAD=$ENVIRONMENT_WATCH"} "$@" "$PROGRAM" >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
    app=$!
}
# What try_action starts the program under (wine for the Windows program).
program_wrapper=()

# The notice window's id, once it is mapped (empty after 30 seconds without it: a program
# under wine may take that long the first time).
notice_window() {
    timeout 30 xdotool search --sync --onlyvisible --name '^Quillbrook New Release Info$' 2>/dev/null | head -n 1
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
    local written
    written=$(grep -m 1 '^environment written while' "$XDG_RUNTIME_DIR/program.log" 2>/dev/null)
    [ -z "$written" ] || fail "the program's $written"
    # The X server takes the program's windows away after the program has ended: until it has,
    # a search for the next notice window could find this one's.
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Quillbrook New Release Info$' >/dev/null 2>&1 || break
        sleep 0.1
    done
}

# Where the window's client area starts on the screen: sets $client_x and $client_y.
client_origin() {
    client_x=0 client_y=0
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "client_x=" $4} /Absolute upper-left Y/ {print "client_y=" $4}')"
}

# A desktop of its own for the test: no handler for any address until register_handler.
use_private_desktop() {
    desktop=$(mktemp -d)
    trap 'rm -rf "$desktop"' EXIT
    export XDG_DATA_HOME="$desktop/data" XDG_CONFIG_HOME="$desktop/config"
    export XDG_DATA_DIRS="$desktop/none" XDG_CONFIG_DIRS="$desktop/none"
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$desktop/none"
    opened="$desktop/opened"
}

# Makes COMMAND (given the address as its last argument) the default handler of http addresses;
# with no COMMAND, none is.
register_handler() {
    rm -f "$XDG_CONFIG_HOME/mimeapps.list" "$opened"
    [ $# -gt 0 ] || return 0
    printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;\n' "$*" \
        >"$XDG_DATA_HOME/applications/browser.desktop"
    printf '[Default Applications]\nx-scheme-handler/http=browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
}

# Writes the program SCRIPT, a browser that notes each address it is given in $opened.
write_recorder() {  # write_recorder SCRIPT
    printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$opened" >"$1"
    chmod +x "$1"
}

# A handler that notes each address it is given in $opened.
register_recorder() {
    write_recorder "$desktop/recorder.sh"
    register_handler "$desktop/recorder.sh"
}

# A handler that writes the environment it is started with into $opened (as `env` prints it).
register_environment_recorder() {
    printf '#!/bin/sh\nenv > "%s"\n' "$opened" >"$desktop/environment.sh"
    chmod +x "$desktop/environment.sh"
    register_handler "$desktop/environment.sh"
}

# What the handler has noted, once it has noted something (or after 5 seconds).
recorded() {
    for _ in $(seq 50); do [ -s "$opened" ] && break; sleep 0.1; done
    cat "$opened" 2>/dev/null
}

# Runs the program and ACTION (given the window); checks that the program ended with exit code 0
# without asking anything and that the browser was given EXPECTED, once.
try_action() {  # try_action NAME ACTION EXPECTED
    rm -f "$opened"
    start_program "${program_wrapper[@]}"
    local win
    win=$(notice_window)
    [ -n "$win" ] || { fail "$1: no notice window"; return; }
    sleep 0.5
    "$2" "$win"
    wait_program
    check "$1: exit code" 0 "$rc"
    check "$1: address opened once" "$3" "$(recorded)"
}

# Grabs the notice's client area into FILE with $GRABSCREEN once the notice is painted there
# (most of it white); fails after 10 s without.
grab_painted() {  # grab_painted WINDOW FILE
    for _ in $(seq 100); do
        client_origin "$1"
        client_size "$1"
        "$GRABSCREEN" "$client_x" "$client_y" "$width" "$height" "$2"
        [ "$(python3 "$(dirname "${BASH_SOURCE[0]}")/whitepixels.py" "$2")" -gt $((width * height / 2)) ] &&
            return 0
        sleep 0.1
    done
    fail "no painted notice in $2"
    return 1
}

# The size of the window's client area: sets $width and $height.
client_size() {
    width=0 height=0
    eval "$(xwininfo -id "$1" | awk '/Width:/ {print "width=" $2} /Height:/ {print "height=" $2}')"
}

click_at() {  # click_at WINDOW X Y [CLICK-OPTION...]   (client coordinates)
    client_origin "$1"
    local x=$((client_x + $2)) y=$((client_y + $3)) X Y
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=')"
    # A synchronous move to where the pointer already is waits for a motion that never comes.
    [ "${X:-}" = "$x" ] && [ "${Y:-}" = "$y" ] || xdotool mousemove --sync "$x" "$y"
    xdotool click "${@:4}" 1
}
click_download() { click_at "$1" 333 212 "${@:2}"; }
click_exit() { click_at "$1" 539 285; }
click_upper_link() { click_at "$1" 280 144; }
click_lower_link() { click_at "$1" 10 254; }
tab_then_enter() { xdotool windowactivate --sync "$1" key Tab Return; }

# Tab to Download Now, a trip to another program's window, back to the notice (by WAY:
# "window", as a click on its caption does, or "taskbar", activating the window the task bar
# shows for the program), then Enter.
trip_then_enter() {  # trip_then_enter WINDOW WAY
    xdotool windowactivate --sync "$1" key Tab
    sleep 0.3
    xmessage -name elsewhere "another program" &
    local other=$! elsewhere back=$1
    elsewhere=$(timeout 10 xdotool search --sync --onlyvisible --classname '^elsewhere$' | head -n 1)
    xdotool windowactivate --sync "$elsewhere"
    sleep 0.3
    [ "${2:-window}" = taskbar ] && back=$(taskbar_window)
    xdotool windowactivate --sync "$back"
    sleep 0.3
    xdotool key Return
    kill "$other"
    wait "$other" 2>/dev/null || true
}
trip_by_caption_then_enter() { trip_then_enter "$1" window; }
trip_by_taskbar_then_enter() { trip_then_enter "$1" taskbar; }

# The windows that the window manager offers to a task bar (those without
# _NET_WM_STATE_SKIP_TASKBAR), one id a line.
taskbar_windows() {
    local client
    for client in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
        xprop -id "$client" _NET_WM_STATE | grep -q SKIP_TASKBAR || echo "$client"
    done
}

# The program's one window in the task bar: the notice itself on Linux, the program's own title
# window on Windows.
taskbar_window() {
    local client
    for client in $(taskbar_windows); do
        xprop -id "$client" WM_CLASS | grep -q elsewhere && continue
        echo "$client"
        return
    done
}

# The one warning box: its window id, once it shows (empty after 20 seconds without it).
warning_box() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1
}

# Clicks Download Now in WINDOW where no browser can be started: one warning box shows and waits
# for the user, and the notice beneath takes no click (the lower link and Download Now, beside
# the box, which would try the browser again and warn a second time, and Exit, which would end
# the program), nor what COMMAND does to it, if given; OK ends the program with exit code 0, and
# nothing has been opened ($opened). A click taken late still shows: a second box would keep the
# program from ending after OK.
check_warning_then_end() {  # check_warning_then_end WINDOW [COMMAND]
    click_download "$1"
    local box
    box=$(warning_box)
    check "one warning box" 1 "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | wc -l)"
    check "the program waits for the user" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
    click_lower_link "$1"
    click_download "$1"
    sleep 0.5
    check "the notice's link and Download Now take no click while the box is up" 1 \
        "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | wc -l)"
    click_exit "$1"
    [ -n "${2:-}" ] && "$2"
    sleep 0.5
    check "the notice's Exit takes no click while the box is up" yes "$(kill -0 "$app" 2>/dev/null && echo yes)"
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    wait_program
    check "after OK the program ends with exit code 0, no second box after it" "0 " \
        "$rc $(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null)"
    check "nothing opened" "" "$(cat "$opened" 2>/dev/null)"
}

finish() {
    if [ "$failures" -eq 0 ]; then echo "all checks passed"; exit 0; fi
    echo "$failures check(s) failed"
    exit 1
}
