#!/usr/bin/env bash
# The line between the component model and the platforms: nothing that the notice and the
# program entry include reaches a driver's header, or a Qt, xcb, GIO or Windows header on
# Linux (with no driver folder to include from), and the drivers reach no header of the model
# beyond the seam's. (The Windows build compiles the model with
# the system's headers first.)
#   seam.sh PROJECT_FOLDER COMPILER
set -euo pipefail
top=$1
cxx=$2
includes=(-I"$top/notice" -I"$top/framework" -I"$top/framework/systemapi/standin")
failed=0

for source in "$top"/notice/*.cpp "$top"/app/*.cpp; do
    # A source that does not compile without a platform's include folders reaches one.
    if ! dependencies=$("$cxx" -std=c++20 "${includes[@]}" -M "$source" 2>&1); then
        echo "FAIL: $(basename "$source") does not compile on the model alone:"
        echo "$dependencies" | head -n 5
        failed=1
        continue
    fi
    reached=$(echo "$dependencies" | tr ' \\' '\n\n' |
              grep -E '/(qt6|xcb|glib-2\.0|gio)/|windows\.h|/framework/(qt|win32)/' || true)
    if [ -n "$reached" ]; then
        echo "FAIL: $(basename "$source") reaches platform headers:"
        echo "$reached" | head -n 5
        failed=1
    fi
done

# The drivers see only what the seam declares: the project's headers that they reach.
reached_headers() {  # reached_headers FILE: the project's headers that its quoted includes reach
    local file=$1 dir
    dir=$(dirname "$file")
    grep -oE '^#include "[^"]+"' "$file" | sed 's/.*"\(.*\)"/\1/' | while read -r header; do
        for found in "$dir/$header" "$top/framework/$header"; do
            [ -f "$found" ] && { realpath "$found"; reached_headers "$found"; break; }
        done
    done
}
for source in "$top"/framework/qt/*.cpp "$top"/framework/win32/*.cpp; do
    own=$(realpath "$(dirname "$source")")
    beyond=$(reached_headers "$source" | sort -u | grep -v "^$own/" |
             grep -vE '/framework/(platform|graphics|sysutils)\.h$' | xargs -r -n 1 basename || true)
    if [ -n "$beyond" ]; then
        echo "FAIL: $(basename "$source") reaches beyond the seam: $(echo $beyond)"
        failed=1
    fi
done

[ "$failed" -eq 0 ] && echo "the model stands apart from the platforms"
exit "$failed"
