#!/usr/bin/env bash
# `cmake --install` puts the program, and nothing else, under the prefix.
#   install.sh BUILD-FOLDER
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . -type f | sort)
if [ "$installed" != "./bin/Quillbrook_Setup_100209" ] || [ ! -x "$prefix/bin/Quillbrook_Setup_100209" ]; then
    echo "installed: $installed"
    exit 1
fi
echo "installed: $installed"
