#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the game from its splash screen. Extra
# arguments go to the game (--scene play opens the slot machine directly).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMARIGOLD_TESTS=OFF -DMARIGOLD_BENCH=ON >/dev/null
cmake --build "$build" --target marigold marigold-devserver
args=("$@")

# The development game server on 127.0.0.1 (HTTPS, a certificate made at its
# start), so the start-up's server sync works out of the box; stopped at exit.
# A --settings file of your own chooses the server instead.
srv="$build/devserver"
mkdir -p "$srv"
rm -f "$srv/port"
"$build/tools/devserver/marigold-devserver" --https --port 0 --port-file "$srv/port" \
    --cert-out "$srv/cert.pem" --db "$srv/devserver.sqlite" >"$srv/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$srv/port" ] && break; sleep 0.05; done
has_settings=0
for a in "${args[@]}"; do [ "$a" = "--settings" ] && has_settings=1; done
if [ -s "$srv/port" ] && [ $has_settings -eq 0 ]; then
  printf 'server.base_url = https://127.0.0.1:%s\nhttp.ca_file = %s\n' "$(cat "$srv/port")" \
      "$srv/cert.pem" >"$srv/game.settings"
  args+=(--settings "$srv/game.settings")
elif [ ! -s "$srv/port" ]; then
  echo "play: the development game server did not start (see $srv/server.log); playing offline"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, running headless (pass --seconds S to set the length)"
  has_seconds=0
  for a in "${args[@]}"; do [ "$a" = "--seconds" ] && has_seconds=1; done
  if [ $has_seconds -eq 0 ]; then args+=(--seconds 30); fi
  "$build/marigold" --headless "${args[@]}"
  exit $?
fi
"$build/marigold" "${args[@]}"
