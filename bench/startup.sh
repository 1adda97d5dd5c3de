#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first shown window, and
# peak memory, of Bandwise against a minimal Qt Widgets window, in one run
# under Xvfb. Prints both figures and their ratios.
# Goal: time ratio <= 1.5, peak memory <= 2x the minimal window's.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
scripts/deps.sh --test >/dev/null

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise bench_minimal_window >/dev/null

runtime=$(mktemp -d); chmod 700 "$runtime"
# Xvfb picks a free display itself and writes its number to the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <&"$displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
display=:$number
trap 'kill $xvfb 2>/dev/null; rm -rf "$runtime"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime HOME=$runtime
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# One start: prints "milliseconds peak_kib".
measure() {
  local program=$1 title=$2 start end pid peak
  start=$(date +%s%N)
  "$program" & pid=$!
  until xdotool search --onlyvisible --pid "$pid" --name "^$title\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "$program ended before its window showed (exit $?)" >&2; exit 1; }
  done
  end=$(date +%s%N)
  sleep 0.3 # let the first paint finish before reading the peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 )) "$peak"
}

total() { # program title -> "mean_ms max_peak_kib"
  local sum=0 peak=0 t p
  for _ in $(seq "$runs"); do
    read -r t p < <(measure "$1" "$2")
    sum=$((sum + t)); [ "$p" -gt "$peak" ] && peak=$p
  done
  echo $((sum / runs)) "$peak"
}

measure "$build/bandwise" Bandwise >/dev/null # warm the file cache
measure "$build/bench/bench_minimal_window" Minimal >/dev/null
read -r base_ms base_kib < <(total "$build/bench/bench_minimal_window" Minimal)
read -r app_ms app_kib < <(total "$build/bandwise" Bandwise)
echo "minimal window: ${base_ms} ms to first window, peak ${base_kib} KiB ($runs runs)"
echo "Bandwise:       ${app_ms} ms to first window, peak ${app_kib} KiB ($runs runs)"
awk -v a="$app_ms" -v b="$base_ms" -v m="$app_kib" -v n="$base_kib" 'BEGIN {
  printf "time ratio %.2f (goal <= 1.5), memory ratio %.2f (goal <= 2.0)\n", a / b, m / n }'
