#!/usr/bin/env bash
# Builds the JIF readers' fuzzer with clang and runs it for a bounded time (FUZZ_SECONDS, default 300) from the
# small corpus here (files of every process and coder, and two standard baseline files). New inputs go to a scratch
# corpus in the build folder; crashes go to crashers/, to become regression fixtures of the robustness test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build/codec-fuzz
seconds=${FUZZ_SECONDS:-300}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_FUZZ=ON \
  -DTAVRIN_FOLDERS="platform;msg;imgbank;shell;codec" >/dev/null
cmake --build "$build" -j2 --target fuzz_jif >/dev/null
scratch=$build/corpus
mkdir -p "$scratch" "$here/crashers"
TAVRIN_BACKEND=headless TAVRIN_GLOBAL_HEAP=$((256 << 20)) "$build/bin/fuzz_jif" -max_total_time="$seconds" \
  -max_len=8192 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$here/crashers/" "$scratch" "$here/corpus"
