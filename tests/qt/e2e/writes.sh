#!/usr/bin/env bash
# Over a whole run (start, a link action, the end) the program creates, writes, renames or
# deletes no file outside /dev, /proc and its runtime folder.
#   writes.sh PROGRAM        (inside xsession.sh)
set -u
PROGRAM=$1
. "$(dirname "$0")/../../support/lib.sh"
use_private_desktop
export HOME="$desktop/home"
mkdir -p "$HOME"
register_handler /bin/true

# A file for each thread (trace.PID): a call in one file is never split by another thread's.
trace="$desktop/trace"
start_program strace -ff -qq -o "$trace" \
    -e trace=open,openat,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,link,linkat,symlink,symlinkat,chmod,fchmodat
click_download "$(notice_window)"
wait_program
check "the run ends with exit code 0" 0 "$rc"

# Successful calls that change a file: opening for writing or creating, and the others outright.
changed=$(cat "$trace".* | grep -E ' = [0-9]' |
    grep -E -e 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC' -e '(creat|truncate|rename|unlink|mkdir|rmdir|link|chmod)[a-z0-9]*\(' |
    grep -oE '"[^"]*"' | tr -d '"' |
    grep -vE "^(/dev/|/proc/|$XDG_RUNTIME_DIR)" | sort -u)
check "files changed" "" "$changed"
check "the trace saw the run" yes "$(cat "$trace".* | grep -q 'openat(' && echo yes)"

finish
