#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each over its seed corpus (the
# files in fuzz/corpus/<name>/ and those the build generates), then for a
# short bounded time. Inputs may grow to MAX_LEN bytes: room for documents
# nested well past the reader's depth limit.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
# One seed for the mutations, so that a run's findings replay the same way;
# long runs that look for new faults pick others.
SEED=${FUZZ_SEED:-1}
MAX_LEN=${FUZZ_MAX_LEN:-262144}
BUILD=${BUILD_DIR:-build-fuzz}
ARTIFACTS=${FUZZ_ARTIFACTS:-$BUILD/fuzz-artifacts}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DMIR_FUZZ=ON -DMIR_TESTS=OFF -DMIR_BENCH=OFF -DMIR_DATA=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}"
shopt -s nullglob
# The targets run side by side, a few at a time; each one's last lines are
# printed when it ends, and any finding fails the whole run.
PARALLEL=${FUZZ_PARALLEL:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
LOGS=$(mktemp -d)
mkdir -p "$ARTIFACTS"
run_target() {
  local exe=$1 name work status
  name=$(basename "$exe"); name=${name#fuzz_}
  work=$(mktemp -d)
  for corpus in "fuzz/corpus/$name" "$BUILD/fuzz-seeds/$name"; do
    if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  done
  # A finding (a crash, a leak, undefined behaviour) stops the target and is
  # kept in $ARTIFACTS for replay: build-fuzz/bin/fuzz_<name> <artifact>.
  status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$exe" -seed="$SEED" -max_total_time="$SECONDS_EACH" \
    -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" -artifact_prefix="$ARTIFACTS/$name-" "$work" \
    > "$LOGS/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  local verdict=clean
  [ "$status" -eq 0 ] || verdict="FAILED ($status)"
  printf '%s\n%s\n' "== fuzz $name (${SECONDS_EACH}s): $verdict" "$(tail -n 20 "$LOGS/$name.log")"
  return $status
}
failed=0
running=0
for exe in "$BUILD"/bin/fuzz_*; do
  run_target "$exe" &
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
rm -rf "$LOGS"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target found something; see $ARTIFACTS" >&2
  exit 1
fi
echo "fuzz: every target clean"
