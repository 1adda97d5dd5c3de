#!/usr/bin/env bash
# Builds Bandwise (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Bandwise needs a graphical display, and none is set (DISPLAY)." >&2
  exit 1
fi
exec "$build/bandwise"
