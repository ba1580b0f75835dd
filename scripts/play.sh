#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts it.
# Without a display, run it in a virtual one:
#   xvfb-run -s "-screen 0 1024x768x24" ./scripts/play.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIR_TESTS=OFF -DMIR_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)" --target mirelune gf sample_data
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  echo "play.sh: no display found; run it as: xvfb-run -s \"-screen 0 1024x768x24\" $0" >&2
  exit 1
fi
exec "$BUILD/bin/mirelune"
