#!/usr/bin/env bash
# The levels within the model and within each driver point one way: no unit (a header with its
# source) includes, directly or through others, a unit that includes it back; and the graphics
# values know nothing of the platform, which the controls ask instead.
#   levels.sh PROJECT_FOLDER
set -euo pipefail
top=$1
failed=0

# "UNIT INCLUDED" for each quoted include of a header of the same folder.
unit_includes() {
    local folder=$1 file unit header
    for file in "$folder"/*.h "$folder"/*.cpp; do
        unit=$(basename "${file%.*}")
        { grep -oE '^#include "[^"]+"' "$file" || true; } | sed 's/.*"\(.*\)"/\1/' | while read -r header; do
            if [ -f "$folder/$header" ] && [ "${header%.h}" != "$unit" ]; then
                echo "$unit ${header%.h}"
            fi
        done
    done | sort -u
}

for folder in "$top/framework" "$top"/framework/qt "$top"/framework/win32; do
    # tsort names the units of a loop and fails.
    if ! loop=$(unit_includes "$folder" | tsort 2>&1 >/dev/null); then
        echo "FAIL: units of ${folder#"$top"/} include each other: $(echo "$loop" | sed -n 's/^tsort: \([a-z0-9_]*\)$/\1/p' | xargs)"
        failed=1
    fi
done

for file in "$top"/framework/graphics.h "$top"/framework/graphics.cpp; do
    if grep -nE '^#include "(platform|controls|forms)\.h"|Platform\(\)' "$file"; then
        echo "FAIL: $(basename "$file") reaches up to the platform"
        failed=1
    fi
done

[ "$failed" -eq 0 ] && echo "every include points one way"
exit "$failed"
