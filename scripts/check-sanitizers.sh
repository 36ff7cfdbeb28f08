#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-sanitize/, with the form stream fuzzer) and runs the whole test suite there; with
# --configure, only configures that build, and with --build, stops once it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh checks
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DQB_SANITIZE=ON -DQB_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ "${1:-}" = --configure ] && exit 0
cmake --build build-sanitize --parallel "$(nproc)"
[ "${1:-}" = --build ] && exit 0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
cd build-sanitize
ctest --output-on-failure --parallel "$(nproc)"
