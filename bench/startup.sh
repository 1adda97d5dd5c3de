#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first shown window, and
# peak memory, of Bandwise against a minimal Qt Widgets window, in one run
# under Xvfb. Prints both figures and their ratios.
# Goal: time ratio <= 1.5, peak memory <= 2x the minimal window's. A second
# baseline that shows one line of text tells how much of the difference is the
# font system's first start, which any window with text pays.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
scripts/deps.sh --test >/dev/null

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise bench_minimal_window bench_minimal_text_window >/dev/null

. scripts/xvfb.sh
trap stop_xvfb EXIT
start_xvfb

# One start: prints "milliseconds peak_kib".
measure() {
  local program=$1 title=$2 start end pid peak
  start=$(date +%s%N)
  "$program" & pid=$!
  until xdotool search --onlyvisible --pid "$pid" --name "^$title\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "$program ended before its window showed (exit $?)" >&2; exit 1; }
    sleep 0.005 # leave the cores to the program being measured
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
read -r text_ms text_kib < <(total "$build/bench/bench_minimal_text_window" Minimal)
read -r app_ms app_kib < <(total "$build/bandwise" Bandwise)
echo "minimal window: ${base_ms} ms to first window, peak ${base_kib} KiB ($runs runs)"
echo "minimal window with one line of text: ${text_ms} ms, peak ${text_kib} KiB (for reference)"
echo "Bandwise:       ${app_ms} ms to first window, peak ${app_kib} KiB ($runs runs)"
awk -v a="$app_ms" -v b="$base_ms" -v m="$app_kib" -v n="$base_kib" 'BEGIN {
  printf "time ratio %.2f (goal <= 1.5), memory ratio %.2f (goal <= 2.0)\n", a / b, m / n }'
awk -v a="$app_ms" -v b="$text_ms" 'BEGIN { printf "time ratio against the window with text %.2f\n", a / b }'
