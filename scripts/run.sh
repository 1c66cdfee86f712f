#!/usr/bin/env bash
# Sets up, builds and starts Tavrin: a real window when a display is available, otherwise headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/bin/tavrin" "$@"
