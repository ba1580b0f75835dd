#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts it.
# Without a display it starts the game on a virtual one (Xvfb) and says how
# to see it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIR_TESTS=OFF -DMIR_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)" --target mirelune gf sample_data
GAME="$BUILD/bin/mirelune"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${SDL_VIDEODRIVER:-}" = "dummy" ]; then
  exec "$GAME"
fi
# The virtual display's number is known only inside xvfb-run.
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
cat >&2 <<TEXT
play.sh: no display found; the game runs on the virtual display $DISPLAY.
  Watch and play it from a VNC viewer: in another terminal run
    XAUTHORITY=$XAUTHORITY x11vnc -display $DISPLAY -localhost -nopw -forever
  (apt-get install x11vnc), then connect the viewer to localhost:5900
  (from another machine: ssh -L 5900:localhost:5900 this-machine first).
  A still picture of the game window:
    XAUTHORITY=$XAUTHORITY xwd -display $DISPLAY -name Mirelune -silent > mirelune.xwd
  Ctrl-C here ends the game.
TEXT
exec "$0"' "$GAME"
