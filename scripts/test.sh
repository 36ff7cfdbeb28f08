#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (the X tests start X servers
# of their own): the Windows programs under wine first, then the Linux program, whose ctest
# summary ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
ctest --test-dir build-win64 --output-on-failure --parallel "$(nproc)"
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
