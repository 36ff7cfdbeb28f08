#!/usr/bin/env bash
# The release file itself, the 32-bit program that ships, end to end under 32-bit wine: the
# window up with its caption and size, Exit ends it with 0, a link opens the address through a
# browser that notes it, and without a browser the warning box, OK ending it with 0.
#
# It runs as most users run it, a 32-bit program on a 64-bit system: in a 64-bit wine prefix,
# which 64-bit wine makes, its services running as 64-bit programs, and the release file under
# the 32-bit wine loader. Where the kernel runs no 32-bit code, the 32-bit programs (the release
# file, and the one that installs the prefix's 32-bit system folder) run under qemu's user-mode
# emulation, through a binfmt_misc entry of the test's own that is there only while the test
# runs, with qemufix.c preloaded. Skipped, saying why, where neither can be had.
#   release32.sh PROGRAM FIX        (inside xsession.sh; FIX is qemufix.c)
set -u
PROGRAM=$1
FIX=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/lib.sh"
. "$here/../support/release.sh"
skip() { echo "skipped: $*"; exit 77; }

wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
binfmt=/proc/sys/fs/binfmt_misc
work=$(mktemp -d)
entry=""
# No debugger for a crashed helper program: under emulation it would wait for good.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# Every process of the test's prefix, those whose wine server has already gone among them.
prefix_processes() {
    grep -lzxF -- "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
# Ends every program of the prefix, those that its wine server no longer knows too.
end_prefix() {
    timeout 30 "$wineserver" -k 2>/dev/null
    local left
    left=$(prefix_processes)
    [ -n "$left" ] && kill -9 $left 2>/dev/null
    return 0
}
# Waits for every program of the prefix to end, a minute at most, then ends those left (a helper
# that crashed under emulation could be waited for for good).
settle() {
    timeout 60 "$wineserver" -w 2>/dev/null || end_prefix
}
cleanup() {
    end_prefix
    [ -n "$entry" ] && [ -e "$binfmt/$entry" ] && echo -1 >"$binfmt/$entry"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
[ -x "$wine32" ] || skip "no 32-bit wine (Debian's wine32:i386)"
[ -x "$wine64" ] || skip "no 64-bit wine (Debian's wine64)"

# qemu's fix, for 32-bit programs only: the dynamic loader puts its own library folder in for
# $LIB, so 64-bit programs (the wine server) preload an empty library of theirs instead.
emulated() {
    mkdir -p "$work/lib/i386-linux-gnu" "$work/lib/x86_64-linux-gnu"
    cc -m32 -shared -fPIC -O2 -o "$work/lib/i386-linux-gnu/qemufix.so" "$FIX" -ldl &&
        cc -shared -fPIC -o "$work/lib/x86_64-linux-gnu/qemufix.so" -x c /dev/null ||
        { fail "the preloaded fix does not build (gcc-multilib)"; finish; }
    export LD_PRELOAD="$work/\$LIB/qemufix.so"
    echo "32-bit wine under qemu-i386-static"
}
# The i386 programs and libraries (ELF, 32-bit, little-endian, of type executable or shared
# object, for machine 3), as the kernel reads them: the escapes are for it to decode.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# An entry that an earlier run, killed before its end, could not take away.
for stale in "$binfmt"/quillbrook-test-i386-*; do
    [ -e "$stale" ] && ! kill -0 "${stale##*-}" 2>/dev/null && echo -1 >"$stale"
done
if "$wine32" --version >/dev/null 2>&1; then
    # 32-bit programs run already: natively, or under an emulator that the user registered.
    grep -qs 'interpreter .*qemu-i386' "$binfmt"/* && emulated
else
    [ -x /usr/bin/qemu-i386-static ] || skip "the kernel runs no 32-bit code, and qemu-user-static is missing"
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null
    [ -w "$binfmt/register" ] || skip "the kernel runs no 32-bit code, and binfmt_misc cannot be written here (root is needed)"
    entry=quillbrook-test-i386-$$
    printf '%s' ":$entry:M::$i386_magic:$i386_mask:/usr/bin/qemu-i386-static:F" >"$binfmt/register" 2>/dev/null ||
        { entry=""; skip "no binfmt_misc entry could be made for 32-bit programs"; }
    # The entry goes with the test however it ends, killed too (where no trap runs): a process
    # outside the test's tree takes it away once the test's process is gone.
    (setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; [ -e "$2" ] && echo -1 >"$2"' \
        entrykeeper $$ "$binfmt/$entry" </dev/null >/dev/null 2>&1 &)
    emulated
fi

# The system libraries that the release file imports, which the prefix's 32-bit system folder
# must hold for it to start.
imports=$(i686-w64-mingw32-objdump -p "$PROGRAM" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { fail "the release file's imports could not be read (i686-w64-mingw32-objdump)"; finish; }
# Says what the prefix lacks, if anything: wine's mark of a finished update, or an import.
prefix_lacks() {
    [ -f "$WINEPREFIX/.update-timestamp" ] || { echo "wine's update mark"; return; }
    local library
    for library in $imports; do
        [ -n "$(find "$WINEPREFIX/drive_c/windows/syswow64" -maxdepth 1 -iname "$library" 2>/dev/null)" ] ||
            { echo "syswow64/$library"; return; }
    done
}
step "making the 64-bit wine prefix"
for attempt in 1 2; do
    rm -rf "$WINEPREFIX"
    timeout 90 "$wine64" wineboot -i >"$work/prefix-$attempt.log" 2>&1
    settle
    lacks=$(prefix_lacks)
    [ -z "$lacks" ] && break
    echo "the wine prefix lacks $lacks (attempt $attempt)"
done
if [ -n "$lacks" ]; then
    fail "no whole wine prefix: it lacks $lacks; the last attempt said:"
    cat "$work/prefix-2.log"
    finish
fi

# Values set in the registry's files while no wine server runs: the notice's fonts replaced as in
# the 64-bit tests' prefix, and a browser that notes what it is given.
opened=$work/opened
write_recorder "$work/recorder.sh"
{
    echo
    echo '[Software\\Wine\\Fonts\\Replacements] 0'
    for font in Verdana Tahoma "MS Sans Serif" "Microsoft Sans Serif"; do echo "\"$font\"=\"DejaVu Sans\""; done
    echo
    echo '[Software\\Wine\\WineBrowser] 0'
    echo "\"Browsers\"=\"$work/recorder.sh\""
} >>"$WINEPREFIX/user.reg"
# Takes the handler of http addresses (HKEY_CLASSES_ROOT\http and the keys under it) out.
remove_browser() {
    awk '/^\[/ { skip = /^\[Software\\\\Classes\\\\http(\]|\\\\)/ } !skip' "$WINEPREFIX/system.reg" >"$work/system.reg" &&
        mv "$work/system.reg" "$WINEPREFIX/system.reg"
}

# Starts the release file; its notice window in $win once it is up (a minute at most), or fails.
start_release() {
    step "$1: starting the release file"
    "$wine32" "$PROGRAM" >"$work/program.log" 2>&1 &
    app=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillbrook New Release Info$' 2>/dev/null | head -n 1)
    if [ -z "$win" ]; then
        fail "$1: no notice window within a minute; the program said:"
        cat "$work/program.log"
        wait_release
        return 1
    fi
    sleep 2
    step "$1"
}
# Waits a minute at most for the program to end; its exit code in $rc (124: it did not end).
wait_release() {
    rc=124
    for _ in $(seq 600); do
        kill -0 "$app" 2>/dev/null || { wait "$app"; rc=$?; break; }
        sleep 0.1
    done
    kill "$app" 2>/dev/null
    settle
}

check "the release file is the 32-bit program" yes "$(file -b "$PROGRAM" | grep -q 'PE32 executable' && echo yes)"
if start_release "Exit"; then
    check "caption" '_NET_WM_NAME(UTF8_STRING) = "Quillbrook New Release Info"' "$(xprop -id "$win" _NET_WM_NAME 2>&1)"
    client_size "$win"
    check "client area" "589x302" "${width}x${height}"
    click_exit "$win"
    wait_release
    check "Exit ends it with exit code 0" 0 "$rc"
fi

rm -f "$opened"
if start_release "upper link"; then
    click_upper_link "$win"
    wait_release
    check "the upper link: exit code 0" 0 "$rc"
    check "the upper link: the home page opened once" "$home_page" "$(recorded)"
fi

remove_browser
rm -f "$opened"
if start_release "no browser"; then
    click_download "$win"
    box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
    check "no browser: one warning box" yes "$([ -n "$box" ] && echo yes)"
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    wait_release
    check "no browser: after OK, exit code 0" 0 "$rc"
    check "no browser: nothing opened" "" "$(cat "$opened" 2>/dev/null)"
fi
finish
