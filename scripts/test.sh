#!/usr/bin/env bash
# Sets up, builds and runs every test: `test.sh` for the release build, `test.sh sanitize` under ASan + UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$flavour"
export TAVRIN_BACKEND=headless
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$(nproc)" --timeout 900
