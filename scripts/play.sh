#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMARIGOLD_TESTS=OFF -DMARIGOLD_BENCH=ON >/dev/null
cmake --build "$build" --target marigold
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, running headless (pass --seconds S to set the length)"
  has_seconds=0
  for a in "${args[@]}"; do [ "$a" = "--seconds" ] && has_seconds=1; done
  if [ $has_seconds -eq 0 ]; then args+=(--seconds 30); fi
  exec "$build/marigold" --headless "${args[@]}"
fi
exec "$build/marigold" "${args[@]}"
