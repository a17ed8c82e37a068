#!/usr/bin/env bash
# ThreadSanitizer runs (their own build in build/tsan, -fsanitize=thread); any
# race report fails the run. scripts/test.sh runs this after the suite.
#  - The host boundary: the JVM test fires every native callback from ten Java
#    threads at once while the game runs its frames; with the host and bridge
#    tests.
#  - The test programs whose code runs on worker threads, whole: the main-thread
#    queue (engine_core), the HTTP client (engine_platform), the software
#    renderer's row bands (engine_render), the simulator's workers (slot) and
#    the splash screen's sheet-decoding worker with the sync over loopback
#    (startup, against the development server and the runner).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/tsan"
jobs="${JOBS:-$(nproc)}"
programs=(engine_core engine_platform engine_render slot startup)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DMARIGOLD_TSAN=ON -DMARIGOLD_TESTS=ON -DMARIGOLD_BENCH=OFF >/dev/null
targets=(marigold_jvmtest jvmtest_full jvmtest_sparse test_host test_bridge marigold marigold-devserver)
for p in "${programs[@]}"; do targets+=("test_$p"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0:second_deadlock_stack=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 -R '^(Jvm\.|HostApi|BridgeFixture|Links\.)'
failed=0
for p in "${programs[@]}"; do
  opts="$TSAN_OPTIONS"
  # The start-up tests decode images in SDL on two threads (tsan-sdl.supp says why).
  [ "$p" = startup ] && opts="$opts:suppressions=$root/scripts/tsan-sdl.supp"
  if TSAN_OPTIONS="$opts" "./tests/test_$p" --gtest_brief=1 >"$build/test_$p.log" 2>&1; then
    echo "tsan: test_$p passed, no report"
  else
    echo "tsan: test_$p FAILED (ThreadSanitizer report or failed test):"
    grep -E -A30 'WARNING: ThreadSanitizer|\[  FAILED  \]' "$build/test_$p.log" | head -60
    failed=1
  fi
done
exit $failed
