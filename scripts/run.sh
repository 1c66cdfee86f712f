#!/usr/bin/env bash
# Sets up, builds and starts Tavrin with the pictures named on the command line: a real window when a display is
# available (SDL2), otherwise headless, where it paints, writes the screen to tavrin-screen.png and ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
bin="$root/build/release/bin"
backend=${TAVRIN_BACKEND:-}
if [ -z "$backend" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then backend=sdl2; else backend=headless; fi
fi
if [ "$backend" = headless ]; then
  export TAVRIN_SCREENSHOT="${TAVRIN_SCREENSHOT:-$PWD/tavrin-screen.png}"
fi
exec "$bin/tavrin" "$@"
