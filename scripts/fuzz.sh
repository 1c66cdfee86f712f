#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each for SECONDS of CPU time (default 60), one after
# another, at a low priority (FUZZ_NICE, default 19): `fuzz.sh [SECONDS] [TARGET...]`. A starved run gets less CPU
# than wall time, so a target runs again from its corpus until its CPU seconds are spent. A target is named by its
# seed folder <part>/fuzz/seeds/<target>.
# Each target keeps its growing corpus in build/fuzz/corpus/<target>, so repeated runs continue the campaign; a
# finding lands in build/fuzz/findings/<target>/. Prints one line per target (CPU seconds, runs, coverage at the
# start and the end) and appends it to build/fuzz/campaign.log; exits 1 when any target found a crash, a hang or a leak.
# FUZZ_NO_BUILD=1 skips the build and runs the programs as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=$root/build/fuzz

declare -A folder_of
for seeds in "$root"/*/fuzz/seeds/*/; do
  target=$(basename "$seeds")
  folder_of[$target]=$(dirname "$(dirname "$seeds")")
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(printf '%s\n' "${!folder_of[@]}" | sort)

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_FUZZ=ON \
    "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "${FUZZ_JOBS:-2}" --target "${targets[@]}" >/dev/null
fi

export TAVRIN_BACKEND=headless
# A forged header may ask for any picture; the budget turns a legitimate but huge one into a refusal.
export TAVRIN_GLOBAL_HEAP=$((256 << 20))
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
for target in "${targets[@]}"; do
  folder=${folder_of[$target]:?"no seeds for $target"}
  corpus=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  # The entries' own output (a reader's message on every run) is dropped; libFuzzer's and a crash's report stay.
  options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536 -close_fd_mask=3
           -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$folder/$target.dict" ] && options+=(-dict="$folder/$target.dict")
  inputs=("$corpus" "$folder/seeds/$target")
  [ -d "$folder/regressions/$target" ] && inputs+=("$folder/regressions/$target")
  status=0 spent=0 runs=0 first_coverage='' coverage='' round=0
  while [ "$status" -eq 0 ] && [ "$spent" -lt "$seconds" ] && [ "$round" -lt 50 ]; do
    round=$((round + 1))
    ( cd "$build" && exec nice -n "${FUZZ_NICE:-19}" /usr/bin/time -f '%U %S' -o "$log.cpu" "bin/$target" \
        "${options[@]}" -max_total_time=$((seconds - spent < 600 ? seconds - spent : 600)) "${inputs[@]}" ) \
        >"$log" 2>&1 || status=$?
    cpu=$(tail -1 "$log.cpu" | awk '{printf "%.0f", $1 + $2}')
    round_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    spent=$((spent + cpu)) runs=$((runs + ${round_runs:-0}))
    # No head in these pipelines: with pipefail a reader that stops early fails the script.
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[^ ]*' "$log" | tail -1 || true)
    # Each round is logged, so a campaign cut short still counts what it ran.
    echo "$(date -u +%FT%TZ) $target round cpu_s=$cpu runs=$round_runs ${coverage:-no coverage} status=$status" \
      >>"$build/campaign.log"
    [ -n "$first_coverage" ] || first_coverage=$(grep -m1 -o 'cov: [0-9]* ft: [0-9]*' "$log" || true)
  done
  line="$(date -u +%FT%TZ) $target cpu_s=$spent runs=$runs from ${first_coverage:-no coverage} to"
  line+=" ${coverage:-no coverage} status=$status"
  echo "$line" | tee -a "$build/campaign.log"
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E -m3 'ERROR|SUMMARY|Test unit written' "$log" || true
  fi
done
exit $failed
