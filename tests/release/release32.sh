#!/usr/bin/env bash
# The release file itself, the 32-bit program that ships, end to end under 32-bit wine: the
# window up with its caption and size, Exit ends it with 0, a link opens the address through a
# browser that notes it, and without a browser the warning box, OK ending it with 0. Where the
# kernel runs no 32-bit code, wine runs under qemu's user-mode emulation (qemu-i386-static),
# through a binfmt_misc entry of the test's own that is there only while the test runs (it would
# slow every 64-bit wine meanwhile), with qemufix.c preloaded; slowly: a start takes some ten to
# fifty seconds. Skipped, saying why, where neither can be had.
#   release32.sh PROGRAM FIX        (inside xsession.sh; FIX is qemufix.c)
set -u
PROGRAM=$1
FIX=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/lib.sh"
. "$here/../support/release.sh"
skip() { echo "skipped: $*"; exit 77; }

wine32=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc
work=$(mktemp -d)
entry=""
# No debugger for a crashed helper program: under emulation it would wait for good.
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
cleanup() {
    timeout 30 /usr/lib/wine/wineserver -k 2>/dev/null
    [ -n "$entry" ] && [ -e "$binfmt/$entry" ] && echo -1 >"$binfmt/$entry"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
[ -x "$wine32" ] || skip "no 32-bit wine (Debian's wine32:i386)"
preload=()
fix() {  # builds the preloaded fix and has wine load it
    cc -m32 -shared -fPIC -O2 -o "$work/qemufix.so" "$FIX" -ldl || { fail "the preloaded fix does not build (gcc-multilib)"; finish; }
    preload=(env LD_PRELOAD="$work/qemufix.so")
    echo "32-bit wine under qemu-i386-static"
}
# An entry that an earlier run, killed before its end, could not take away.
for stale in "$binfmt"/quillbrook-test-i386-*; do
    [ -e "$stale" ] && ! kill -0 "${stale##*-}" 2>/dev/null && echo -1 >"$stale"
done
if "$wine32" --version >/dev/null 2>&1; then
    # 32-bit programs run already: natively, or under an emulator that the user registered.
    grep -qs 'interpreter .*qemu-i386' "$binfmt"/* && fix
else
    [ -x /usr/bin/qemu-i386-static ] || skip "the kernel runs no 32-bit code, and qemu-user-static is missing"
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null
    [ -w "$binfmt/register" ] || skip "the kernel runs no 32-bit code, and binfmt_misc cannot be written here (root is needed)"
    entry=quillbrook-test-i386-$$
    printf ':%s:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
        "$entry" >"$binfmt/register" 2>/dev/null || { entry=""; skip "no binfmt_misc entry could be made for 32-bit programs"; }
    fix
fi
wine32() { "${preload[@]}" "$wine32" "$@"; }
registry() { timeout 120 "${preload[@]}" "$wine32" reg "$@" /f >/dev/null 2>&1; }
# Waits for every program of the prefix to end, two minutes at most, then ends those left (a
# helper whose service manager crashed would be waited for for good).
settle() {
    timeout 120 /usr/lib/wine/wineserver -w || timeout 30 /usr/lib/wine/wineserver -k
}

# A prefix of the test's own, the notice's fonts replaced as in the 64-bit prefix; wine's helper
# programs crash now and then under emulation, so a failed one is made once more.
for attempt in 1 2; do
    rm -rf "$WINEPREFIX"
    timeout 300 "${preload[@]}" "$wine32" wineboot -i >/dev/null 2>&1
    settle
    [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows" ] && break
    echo "the prefix was not made (attempt $attempt)"
done
[ -d "$WINEPREFIX/drive_c/windows" ] || { fail "no 32-bit wine prefix"; finish; }
for font in Verdana Tahoma "MS Sans Serif" "Microsoft Sans Serif"; do
    registry add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ /d "DejaVu Sans"
done
opened=$work/opened
write_recorder "$work/recorder.sh"
registry add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/recorder.sh"
settle

# Starts the release file; its notice window in $win once it is up (two minutes at most).
start_release() {
    wine32 "$PROGRAM" >"$work/program.log" 2>&1 &
    app=$!
    win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Quillbrook New Release Info$' 2>/dev/null | head -n 1)
    [ -n "$win" ] || fail "$1: no notice window"
    sleep 2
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
start_release "Exit"
check "caption" '_NET_WM_NAME(UTF8_STRING) = "Quillbrook New Release Info"' "$(xprop -id "$win" _NET_WM_NAME 2>&1)"
client_size "$win"
check "client area" "589x302" "${width}x${height}"
click_exit "$win"
wait_release
check "Exit ends it with exit code 0" 0 "$rc"

start_release "upper link"
rm -f "$opened"
click_upper_link "$win"
wait_release
check "the upper link: exit code 0" 0 "$rc"
check "the upper link: the home page opened once" "$home_page" "$(recorded)"

registry delete 'HKCR\http'
settle
rm -f "$opened"
start_release "no browser"
click_download "$win"
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
check "no browser: one warning box" yes "$( [ -n "$box" ] && echo yes)"
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
wait_release
check "no browser: after OK, exit code 0" 0 "$rc"
check "no browser: nothing opened" "" "$(cat "$opened" 2>/dev/null)"
finish
