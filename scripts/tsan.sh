#!/usr/bin/env bash
# The host boundary under ThreadSanitizer: builds the game library, the JVM test
# and the host and bridge tests with -fsanitize=thread, and runs them. The JVM
# test fires every native callback from ten Java threads at once while the game
# runs its frames; any race report fails the run. (scripts/test.sh runs this too.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/tsan"
jobs="${JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DMARIGOLD_TSAN=ON -DMARIGOLD_TESTS=ON -DMARIGOLD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target marigold_jvmtest jvmtest_full jvmtest_sparse test_host test_bridge
export TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 -R '^(Jvm\.|HostApi|BridgeFixture|Links\.)'
