#!/usr/bin/env bash
# The sources keep the line length that .clang-format sets (its ColumnLimit): a longer line fails
# here, naming its file and line, without a run of clang-format.
#   linelength.sh PROJECT_FOLDER
set -euo pipefail
cd "$1"
limit=$(sed -n 's/^ColumnLimit: *\([0-9]*\)$/\1/p' .clang-format)
[ -n "$limit" ] || { echo "FAIL: .clang-format sets no ColumnLimit"; exit 1; }
long=$(git ls-files '*.c' '*.cpp' '*.h' | xargs awk -v limit="$limit" \
    'length($0) > limit {print FILENAME ":" FNR ": " length($0) " columns"}')
if [ -n "$long" ]; then
    echo "FAIL: lines past $limit columns:"
    echo "$long"
    exit 1
fi
echo "every line within $limit columns"
