#!/bin/sh
# Runs the poll-cost loop headless and on screen and prints how much slower the shown one is.
# Usage: platform/bench/poll_cost.sh [build-dir] [polls]   (needs DISPLAY, e.g. an Xvfb server)
set -e
build=${1:-build/dev}
polls=${2:-2000}
bench="$build/bin/tavrin-poll-bench"
[ -n "$DISPLAY" ] || { echo "poll_cost.sh: set DISPLAY (an X server or Xvfb) to compare with SDL2" >&2; exit 2; }
per_poll() { sed -n 's/.*: \([0-9.]*\) us per poll.*/\1/p'; }
headless=$(TAVRIN_BACKEND=headless "$bench" "$polls" | tee /dev/stderr | per_poll)
shown=$(TAVRIN_BACKEND=sdl2 "$bench" "$polls" | tee /dev/stderr | per_poll)
awk -v h="$headless" -v s="$shown" 'BEGIN { printf "sdl2 / headless: %.2fx\n", s / h }'
