#!/usr/bin/env bash
# Fuzzes the readers of outside input with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (fuzz/CMakeLists.txt lists the targets).
#
#   bash scripts/fuzz.sh [SECONDS] [NAME...]
#
# SECONDS per target (default 3600: an hour each); NAME from plist levelinfo
# sheet particle settings script sync mission hostcallbacks (default: all). JOBS targets run at once
# (default 1). Each target grows its own corpus in build/fuzz/corpus/NAME,
# seeded from fuzz/corpus/NAME; a crash is written to build/fuzz/crashes/NAME/
# and fails the run. A crash worth keeping goes into fuzz/corpus/NAME, where the
# test suite replays it (FuzzReplay.NAME). The figures of each run are appended
# to build/fuzz/summary.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-3600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(plist levelinfo sheet particle settings script sync mission hostcallbacks)
jobs="${JOBS:-1}"

bash "$root/scripts/setup.sh"
bash "$root/scripts/setup.sh" "$root/scripts/packages-fuzz.txt"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DMARIGOLD_SANITIZE=ON -DMARIGOLD_FUZZ=ON \
      -DMARIGOLD_TESTS=OFF -DMARIGOLD_BENCH=OFF >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" --target "${names[@]}" mg_check_includes

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_one() {
  local t="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1" log="$build/fuzz_$1.log"
  mkdir -p "$corpus" "$crashes"
  # -timeout: one input taking longer than 10 s counts as a hang.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    status=ok
  else
    status="FAILED (see $log)"
  fi
  local runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  printf '%s  %-9s %6ss  %10s runs  %-10s  crash files: %s  %s\n' "$(date -u +%FT%TZ)" "$t" "$seconds" \
         "${runs:-?}" "${cov:-cov: ?}" "$(ls "$crashes" | wc -l)" "$status" | tee -a "$build/summary.txt"
  [ "$status" = ok ]
}
failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
