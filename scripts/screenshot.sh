#!/usr/bin/env bash
# Regenerates the README's pictures of the window: docs/notice.png (the Linux program) and
# docs/notice-windows.png (the Windows program under wine64), each in a private X session,
# photographed with its frame; and docs/notice-windows-high-contrast.png, the form's client area
# as the Windows driver's high-contrast test paints it (wine itself has no high contrast). Run
# after any change to the window's look.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
scripts/build-windows.sh >/dev/null
mkdir -p docs
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
tests/support/wine.sh --new-prefix "$prefix" >/dev/null

# Starts COMMAND, photographs its notice window into PICTURE and ends it.
shoot() {  # shoot PICTURE COMMAND...
    tests/support/xsession.sh bash -c '
        picture=$1; shift
        "$@" >/dev/null 2>&1 & app=$!
        win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Quillbrook New Release Info$" | head -n 1)
        sleep 1
        eval "$(xwininfo -id "$win" | awk "/Absolute upper-left X/ {print \"x=\" \$4} /Absolute upper-left Y/ {print \"y=\" \$4} /Width:/ {print \"w=\" \$2} /Height:/ {print \"h=\" \$2}")"
        read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")"
        build/tools/grabscreen $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) "$picture"
        xdotool key Return
        wait "$app" || true
    ' shoot "$@"
    echo "wrote $1"
}
shoot docs/notice.png build/app/Quillbrook_Setup_100209
# The form's own light look on dark desktops (Plasma's Breeze Dark, which Qt's KDE theme reads;
# GNOME's Adwaita:dark, which Qt's GTK theme reads), and smooth pictures at a fractional scale.
printf '[General]\nColorScheme=BreezeDark\n[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n[Colors:Window]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n' \
    >"$prefix/kdeglobals"
shoot docs/notice-dark-plasma.png env XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$prefix" \
    build/app/Quillbrook_Setup_100209
shoot docs/notice-dark-gnome.png env XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark build/app/Quillbrook_Setup_100209
shoot docs/notice-scale-1.25.png env QT_SCALE_FACTOR=1.25 build/app/Quillbrook_Setup_100209
shoot docs/notice-scale-1.5.png env QT_SCALE_FACTOR=1.5 build/app/Quillbrook_Setup_100209
shoot docs/notice-windows.png tests/support/wine.sh "$prefix" build-win64/app/Quillbrook_Setup_100209.exe

# A 32-bit top-down BMP file as a PNG file, with Python's standard library only.
bmp_to_png() {  # bmp_to_png BMP PNG
    /usr/bin/python3 - "$1" "$2" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
rows = bytearray()
for y in range(abs(height)):
    rows.append(0)
    for x in range(width):
        blue, green, red = data[offset + (y * width + x) * 4:offset + (y * width + x) * 4 + 3]
        rows += bytes((red, green, blue))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(sys.argv[2], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
PYTHON
}
HIGH_CONTRAST_PICTURE="$prefix/high-contrast.bmp" tests/support/xsession.sh tests/support/wine.sh "$prefix" \
    build-win64/tests/win32/driver_tests.exe --gtest_filter='HighContrast.*' >/dev/null
bmp_to_png "$prefix/high-contrast.bmp" docs/notice-windows-high-contrast.png
echo "wrote docs/notice-windows-high-contrast.png"
