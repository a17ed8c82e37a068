#!/usr/bin/env bash
# Sets up, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs them all, the replays of the fuzz corpora included (FuzzReplay.*);
# then the threaded tests under ThreadSanitizer (scripts/tsan.sh). Any sanitizer
# report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/test"
jobs="${JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DMARIGOLD_SANITIZE=ON -DMARIGOLD_TESTS=ON -DMARIGOLD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
# The threaded tests and the host boundary under ThreadSanitizer (its own build
# in build/tsan).
JOBS="$jobs" bash "$root/scripts/tsan.sh"
