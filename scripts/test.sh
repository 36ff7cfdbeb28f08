#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (the X tests start X servers
# of their own): the Windows programs under wine first, then the Linux program, whose ctest
# summary ends the run. Each stage's time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stage.sh
stage "Windows build" scripts/build-windows.sh
stage "Windows tests" ctest --test-dir build-win64 --output-on-failure --parallel "$(nproc)"
stage "Linux build" scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
