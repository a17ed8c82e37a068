#!/usr/bin/env bash
# Plays the play-through (docs/playthrough): a new player's first launch, then
# the second day scripted through every screen, against the development game
# server with the desktop host's ad simulator. Sets up and builds (optimised)
# first. Screenshots, dumps, the round history and the logs go to OUT
# (default build/release/playthrough).
#
#   bash scripts/playthrough.sh [OUT]            headless, as the test runs it
#   bash scripts/playthrough.sh --window [OUT]   in a window, at the game's pace
#   bash scripts/playthrough.sh --gallery        the README's gallery (docs/gallery)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=headless
case "${1:-}" in
  --window) mode=window; shift ;;
  --gallery) mode=gallery; shift ;;
esac
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARIGOLD_TESTS=OFF >/dev/null
cmake --build "$build" --target marigold marigold-devserver
out="${1:-$build/playthrough}"
[ "$mode" = gallery ] && out="$build/playthrough-gallery"
rm -rf "$out"
mkdir -p "$out/shots"

# A fresh server database; numberOfSpinAdShow 30 (gamedata.json).
"$build/tools/devserver/marigold-devserver" --https --port 0 --port-file "$out/port" \
    --cert-out "$out/cert.pem" --db "$out/devserver.sqlite" \
    --game-data "$root/docs/playthrough/gamedata.json" --quiet >"$out/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do [ -s "$out/port" ] && break; sleep 0.05; done
[ -s "$out/port" ] || { echo "playthrough: the game server did not start (see $out/server.log)"; exit 1; }
printf 'server.base_url = https://127.0.0.1:%s\nhttp.ca_file = %s\n' "$(cat "$out/port")" \
    "$out/cert.pem" >"$out/game.settings"

args=(--seed 6 --store "$out/store.sqlite" --settings "$out/game.settings")
case "$mode" in
  headless) args+=(--headless) ;;
  window) args+=(--fixed-step --window 1136x640) ;;
  gallery) args+=(--headless) ;;
esac
day=0
for clock in 1797937200000 1798023600000; do
  day=$((day + 1))
  sed "s#OUT/#$out/shots/#g" "$root/docs/playthrough/day$day.script" >"$out/day$day.script"
  "$build/marigold" "${args[@]}" --clock-start "$clock" --script "$out/day$day.script" >>"$out/runner.log" 2>&1
done
echo "playthrough: $(ls "$out/shots"/*.png | wc -l) screenshots and $(ls "$out/shots"/*.json | wc -l) dumps in $out/shots"

if [ "$mode" = gallery ]; then
  gallery="$root/docs/gallery"
  rm -rf "$gallery"
  mkdir -p "$gallery"
  # Twelve of the screenshots at 384 pixels wide, 4 bits a colour channel.
  for shot in 03-home 06-wheel-prize 08-minispin-won 15-play 18-free-spins 20-lucky-card-board \
              27-double-up-won 29-double-up-restored 31-booster-engaged 33-ad-break-notice \
              39-settings 42-missions; do
    cp "$out/shots/$shot.png" "$gallery/"
  done
  python3 "$root/scripts/shrink_png.py" --width 384 --bits 4 "$gallery"/*.png
  echo "playthrough: gallery in $gallery ($(du -ck "$gallery"/*.png | tail -1 | cut -f1) KiB)"
fi
