#!/usr/bin/env bash
# The line between the component model and the platforms: nothing that the notice and the
# program entry include reaches a Qt, xcb, GIO or Windows header on Linux. (The Windows build
# compiles the model with the system's headers first.)
#   seam.sh PROJECT_FOLDER COMPILER
set -euo pipefail
top=$1
cxx=$2
includes=(-I"$top/notice" -I"$top/framework" -I"$top/framework/qt")
failed=0

for source in "$top"/notice/*.cpp "$top"/app/*.cpp; do
    reached=$("$cxx" -std=c++20 "${includes[@]}" -M "$source" | tr ' \\' '\n\n' |
              grep -E '/(qt6|xcb|glib-2\.0|gio)/|windows\.h' || true)
    if [ -n "$reached" ]; then
        echo "FAIL: $(basename "$source") reaches platform headers:"
        echo "$reached" | head -n 5
        failed=1
    fi
done

[ "$failed" -eq 0 ] && echo "the model stands apart from the platforms"
exit "$failed"
