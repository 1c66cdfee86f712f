#!/usr/bin/env bash
# Sets up, builds and starts Tavrin: a real window when a display is available, otherwise headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
bin="$root/build/release/bin"
if [ -x "$bin/tavrin" ]; then
  exec "$bin/tavrin" "$@"
elif [ -x "$bin/tavrin-demo" ]; then
  echo "run: the program's shell is not built yet; starting the system-layer demo instead." >&2
  exec "$bin/tavrin-demo" "$@"
else
  echo "run: nothing to start yet; the libraries and tools are in $bin." >&2
fi
