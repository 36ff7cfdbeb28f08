#!/usr/bin/env bash
# Regenerates docs/notice.png, the README's picture of the window: the built program in a
# private X session, photographed with its frame. Run after any change to the window's look.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
mkdir -p docs
tests/xsession.sh bash -c '
    build/app/Quillbrook_Setup_100209 & app=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name "^Quillbrook New Release Info$" | head -n 1)
    sleep 0.5
    eval "$(xwininfo -id "$win" | awk "/Absolute upper-left X/ {print \"x=\" \$4} /Absolute upper-left Y/ {print \"y=\" \$4} /Width:/ {print \"w=\" \$2} /Height:/ {print \"h=\" \$2}")"
    read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")"
    build/tools/grabscreen $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) docs/notice.png
    kill "$app"
'
echo "wrote docs/notice.png"
