#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window and writes a PNG of it.
# Usage: scripts/screenshot.sh OUT.png [xdotool commands run before the shot...]
set -euo pipefail
out=${1:?usage: scripts/screenshot.sh OUT.png}
shift || true
cd "$(dirname "$0")/.."
scripts/deps.sh --test
command -v import >/dev/null 2>&1 || apt-get install -y -qq imagemagick >/dev/null

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise >/dev/null

. scripts/xvfb.sh
cleanup() { kill "${app:-}" 2>/dev/null || true; stop_xvfb; }
trap cleanup EXIT
start_xvfb

"$build/bandwise" &
app=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --limit 1 --pid "$app" --name "^Bandwise$" 2>/dev/null || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5
for cmd in "$@"; do eval "xdotool $cmd"; sleep 0.3; done
# The screen where the window lies, so that a menu open over it shows too.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "wrote $out"
