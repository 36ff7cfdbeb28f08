#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building, running and testing the program need,
# those that are missing only. With "checks", also those of the sanitizer and fuzzing builds;
# with "windows", those of the Windows programs and their tests under wine; with "all", both;
# with "signing", only what signs the Windows release file; with "bench", also what the
# start-up benchmark's X programs need.
set -euo pipefail

packages=(
    # build
    g++ cmake make pkg-config qt6-base-dev qt6-base-private-dev libglib2.0-dev libxcb1-dev libfontconfig-dev
    # the fonts that the notice's font names fall back to, and a CJK font that fontconfig puts
    # first under a Japanese locale (the test shows the notice keeps its faces there, having
    # asked fontconfig, fc-match, that the locale would change them)
    fonts-dejavu-core fonts-droid-fallback fontconfig
    # Wayland sessions
    qt6-wayland
    # tests: GoogleTest, and a real X server with a window manager and tools to drive it
    libgtest-dev xvfb xauth openbox x11-utils x11-xserver-utils xdotool strace valgrind
    # a Wayland compositor with XWayland, and a screen reader's view through AT-SPI
    weston xwayland dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi python3-gi
    # the screen reader that the tests listen to
    orca
    # what starts a session bus where none runs (dbus-launch), which the program must not call on
    dbus-x11
    # Qt's GTK theme, through which a dark GNOME desktop reaches Qt programs
    qt6-gtk-platformtheme
    # a session manager of the tests' own (XSMP)
    libsm-dev libice-dev
)
checks=(clang libclang-rt-14-dev)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 googletest wine64 file wmctrl
         osslsigncode openssl libengine-pkcs11-openssl softhsm2
         # the 32-bit release file under 32-bit wine, emulated where the kernel runs no 32-bit code
         wine32:i386 qemu-user-static gcc-multilib)
signing=(osslsigncode libengine-pkcs11-openssl)
bench=(libx11-dev libxtst-dev libxdamage-dev)
case "${1:-}" in
    checks) packages+=("${checks[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    signing) packages=("${signing[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    all) packages+=("${checks[@]}" "${windows[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Packages of another architecture (name:i386) need it among dpkg's.
for package in "${missing[@]}"; do
    architecture=${package#*:}
    [ "$architecture" != "$package" ] || continue
    dpkg --print-foreign-architectures | grep -qx "$architecture" || $sudo dpkg --add-architecture "$architecture"
done
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
