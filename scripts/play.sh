#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIR_TESTS=OFF -DMIR_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)"
exec "$BUILD/bin/mirelune"
