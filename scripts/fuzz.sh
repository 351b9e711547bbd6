#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (a clang build in build-fuzz/), all at once.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]    default: 25 s each, every target
#   FUZZ_JOBS=N limits how many run at the same time.
# Each target's log, grown corpus and failing inputs are kept in
# build-fuzz/runs/TARGET/. Once a failure is mended, copy its input into
# fuzz/regressions/TARGET/: the test suite replays it from then on.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree="$here/build-fuzz"
seconds=${1:-25}
shift || true

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (packages clang libclang-rt-14-dev)" >&2
  exit 2
fi
mkdir -p "$tree"
cmake -S "$here" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIRIMO_FUZZ=ON -DKIRIMO_BUILD_TESTS=OFF >"$tree/configure.log" 2>&1 || { cat "$tree/configure.log" >&2; exit 1; }
cmake --build "$tree" --target kirimo_fuzzers

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$tree/fuzz/targets.txt"
jobs_max=${FUZZ_JOBS:-${#targets[@]}}

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

run_one() {
  local t=$1 run="$tree/runs/$1"
  mkdir -p "$run/corpus" "$run/failures"
  local dirs=("$run/corpus" "$here/fuzz/corpus/$t")
  [ -d "$here/fuzz/regressions/$t" ] && dirs+=("$here/fuzz/regressions/$t")
  local start=$SECONDS
  "$tree/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$run/failures/" "${dirs[@]}" >"$run/log" 2>&1 || true
  echo $((SECONDS - start)) >"$run/seconds"
}

for t in "${targets[@]}"; do
  rm -rf "$tree/runs/$t/failures"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  run_one "$t" &
done
wait

failed=0
printf '%-14s %12s %8s %9s\n' target executions seconds failures
for t in "${targets[@]}"; do
  run="$tree/runs/$t"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)
  found=$(find "$run/failures" -type f | wc -l)
  # A run that ends without its statistics broke down in some other way.
  if [ -z "$execs" ]; then found=$((found + 1)); execs='?'; fi
  printf '%-14s %12s %8s %9s\n' "$t" "$execs" "$(cat "$run/seconds")" "$found"
  if [ "$found" -gt 0 ]; then
    failed=1
    echo "  $run/log:" >&2
    grep -E 'ERROR|property broken|runtime error|Test unit written' "$run/log" | head -5 | sed 's/^/    /' >&2
  fi
done
exit $failed
