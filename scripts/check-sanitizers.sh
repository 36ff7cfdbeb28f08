#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-sanitize/, with the form stream fuzzer) and runs the whole test suite there; with
# --configure, only configures that build, and with --build, stops once it is built. With
# --test, only runs the tests of that build as it stands: .ci/run fuzzes beside them, and the
# fuzzing script configures the same build, which two cmake runs at once would break.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --test ]; then
    scripts/install-deps.sh checks
    CC=clang CXX=clang++ cmake -S . -B build-sanitize -DQB_SANITIZE=ON -DQB_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >/dev/null
    [ "${1:-}" = --configure ] && exit 0
    cmake --build build-sanitize --parallel "$(nproc)"
    [ "${1:-}" = --build ] && exit 0
fi
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
cd build-sanitize
# Not the Orca test: with a screen reader that listens to keys, Qt's AT-SPI bridge holds a copy
# of each key event until the reader answers, and one still waiting when the program ends is
# reported as a leak of Qt's (the README's test command runs it on the normal build).
ctest --output-on-failure --parallel "$(nproc)" --exclude-regex '^x11\.orca$'
