#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all (or the ones named).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMARIGOLD_TESTS=OFF -DMARIGOLD_BENCH=ON >/dev/null
cmake --build "$build"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for b in "$root"/bench/*.cpp; do names+=("$(basename "$b" .cpp)"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "$build/bench/$n"
done
