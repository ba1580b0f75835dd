#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each over its seed corpus, then
# for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
BUILD=${BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DMIR_FUZZ=ON -DMIR_TESTS=OFF -DMIR_BENCH=OFF -DMIR_DATA=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"$(nproc)"
shopt -s nullglob
for exe in "$BUILD"/bin/fuzz_*; do
  name=$(basename "$exe"); name=${name#fuzz_}
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "== fuzz $name (${SECONDS_EACH}s)"
  ASAN_OPTIONS=detect_leaks=1 "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$work" 2>&1 | tail -n 4
  rm -rf "$work"
done
