#!/usr/bin/env bash
# The release file comes out the same, byte for byte, from the same sources in another folder:
# builds it again from a copy of the project's files in a folder of another name and length,
# and compares.
#   reproducible.sh PROJECT_FOLDER RELEASE_FILE
set -euo pipefail
project=$1
release=$2
copy=$(mktemp -d /tmp/qb-reproduce-XXXXXXXXXXXX)
trap 'rm -rf "$copy"' EXIT
# The project's own files: what a clone holds, without anything built.
(cd "$project" && git ls-files -z 2>/dev/null || find . -path ./build\* -prune -o -type f -print0) |
    (cd "$project" && xargs -0 cp --parents -t "$copy")
cmake --preset windows-x86 -S "$copy" >/dev/null
cmake --build "$copy/build-win32" --parallel "$(nproc)" --target Quillbrook_Setup_100209 >/dev/null
again=$copy/build-win32/app/$(basename "$release")
if cmp -s "$release" "$again"; then
    echo "ok: the same bytes from $copy: $(sha256sum <"$release" | cut -d' ' -f1)"
else
    echo "FAIL: $release and the same build in $copy differ:"
    cmp -l "$release" "$again" | head -n 10
    exit 1
fi
