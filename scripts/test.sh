#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (the X tests start X servers
# of their own); ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
