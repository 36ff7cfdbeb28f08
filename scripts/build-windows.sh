#!/usr/bin/env bash
# Installs the cross compilers if missing and builds the Windows program twice: the 32-bit
# release file in build-win32/ and the 64-bit one, which the tests run under wine, in
# build-win64/ (each app/Quillbrook_Setup_100209.exe). The release file's SHA-256 sum goes
# beside it, in build-win32/app/SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
for preset in windows-x86 windows-x64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(nproc)"
done
(cd build-win32/app && sha256sum Quillbrook_Setup_100209.exe >SHA256SUMS)
