#!/usr/bin/env bash
# Fuzzes the form stream reader and loader for SECONDS (default 600), starting from the real
# notice stream; the corpus it grows is kept in build-sanitize/corpus. A crash, leak or
# sanitizer finding stops it with the input saved in build-sanitize/ (crash-*, leak-*): add
# each as a row of the damaged-streams table in tests/model/test_reader.cpp. It shares the sanitizer
# build of scripts/check-sanitizers.sh.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/check-sanitizers.sh --configure
cmake --build build-sanitize --parallel "$(nproc)" --target fuzz_formstream
mkdir -p build-sanitize/corpus
cp build-sanitize/notice/TFRMSETUP build-sanitize/corpus/notice-stream
cd build-sanitize
LSAN_OPTIONS="suppressions=$PWD/../tests/support/lsan.supp" \
    tests/model/fuzz_formstream -max_total_time="$seconds" -max_len=262144 -print_final_stats=1 -artifact_prefix=./ corpus \
    2>fuzz.log || { tail -n 60 fuzz.log; echo "fuzzing found a fault: see build-sanitize/fuzz.log"; exit 1; }
grep -E "stat::number_of_executed_units|stat::peak_rss_mb|Done" fuzz.log
echo "fuzzing found nothing in $seconds s; corpus: $(ls corpus | wc -l) inputs"
