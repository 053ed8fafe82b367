#!/usr/bin/env bash
# Installs what building and testing need, builds the release preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
cmake --preset release
cmake --build --preset release
ctest --preset release "$@"
