#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each over its seed corpus (the
# files in fuzz/corpus/<name>/ and those the build generates), then for a
# short bounded time. Inputs may grow to MAX_LEN bytes: room for documents
# nested well past the reader's depth limit.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
MAX_LEN=${FUZZ_MAX_LEN:-262144}
BUILD=${BUILD_DIR:-build-fuzz}
ARTIFACTS=${FUZZ_ARTIFACTS:-$BUILD/fuzz-artifacts}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DMIR_FUZZ=ON -DMIR_TESTS=OFF -DMIR_BENCH=OFF -DMIR_DATA=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}"
shopt -s nullglob
for exe in "$BUILD"/bin/fuzz_*; do
  name=$(basename "$exe"); name=${name#fuzz_}
  work=$(mktemp -d)
  for corpus in "fuzz/corpus/$name" "$BUILD/fuzz-seeds/$name"; do
    if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  done
  echo "== fuzz $name (${SECONDS_EACH}s)"
  # A finding (a crash, a leak, undefined behaviour) stops the run and is
  # kept in $ARTIFACTS for replay: build-fuzz/bin/fuzz_<name> <artifact>.
  mkdir -p "$ARTIFACTS"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$exe" -max_total_time="$SECONDS_EACH" \
    -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" -artifact_prefix="$ARTIFACTS/$name-" "$work" 2>&1 | tail -n 20
  rm -rf "$work"
done
