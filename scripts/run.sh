#!/usr/bin/env bash
# Installs what is missing, builds the program (its tests build when the test command runs)
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh Quillbrook_Setup_100209
exec build/app/Quillbrook_Setup_100209
