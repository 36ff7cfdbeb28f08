#!/usr/bin/env bash
# Configures and builds in build/: everything, the tests included, or only the TARGET given.
#   build.sh [TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" ${1:+--target "$1"}
