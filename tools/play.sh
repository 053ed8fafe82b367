#!/usr/bin/env bash
# Installs what is needed, builds the release preset and starts the game (headless races without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target racer
exec build/release/racer "$@"
