#!/usr/bin/env bash
# The line between the component model and the platforms:
# - nothing that the notice and the program entry include reaches a Qt, xcb, GIO or Windows
#   header on Linux;
# - the model's sources compile with the Windows cross compiler, with the system's own headers
#   included first, so that none of its names hides behind one of their macros.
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

cross=x86_64-w64-mingw32-g++
if command -v "$cross" >/dev/null; then
    for source in "$top"/framework/*.cpp; do
        "$cross" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$top/framework" -include windows.h "$source" ||
            { echo "FAIL: $(basename "$source") does not compile for Windows"; failed=1; }
    done
else
    echo "FAIL: $cross is not installed"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "the model stands apart from the platforms"
exit "$failed"
