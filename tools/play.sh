#!/usr/bin/env bash
# Installs what playing needs, builds the game alone (no tests, no benchmarks) and starts it
# (headless races without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh play
cmake --preset play
cmake --build --preset play --target racer
exec build/play/racer "$@"
