#!/usr/bin/env bash
# Start-up benchmark: Bandwise against the smallest Qt Widgets windows of its
# size, under a private Xvfb. bench_startup_probe times each start from X
# events: to the map of the first window and to its first paint (XDamage),
# and reads the peak resident memory. The programs take turns round by round,
# in an order that rotates each round, so all of them see the same machine
# load; a first round warms the file cache and is not counted.
# Goals: first paint <= 1.3 x and peak memory <= 1.5 x the label window's.
# Usage: bench/startup.sh [ROUNDS]   (20 by default). Exit status 2 when a
# goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bench/startup.sh [ROUNDS]" >&2
  exit 2
fi
scripts/deps.sh --test >/dev/null

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise bench_startup_probe bench_label_window \
  bench_fonts_label_window bench_empty_window >/dev/null

# Name and path of each program, in the order of the report.
names=(bandwise label fonts_label empty)
declare -A program=(
  [bandwise]=$build/bandwise
  [label]=$build/bench/bench_label_window
  [fonts_label]=$build/bench/bench_fonts_label_window
  [empty]=$build/bench/bench_empty_window)
declare -A title=(
  [bandwise]="Bandwise"
  [label]="label window"
  [fonts_label]="label window, embedded fonts"
  [empty]="empty window (reference)")

. scripts/xvfb.sh
runs_file=$build/startup-runs.txt
trap 'stop_xvfb' EXIT
start_xvfb

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$runs_file"
count=${#names[@]}
for round in $(seq 0 "$rounds"); do # round 0 is the warm-up
  for i in $(seq 0 $((count - 1))); do
    name=${names[$(((i + round) % count))]}
    line=$("$build/bench/bench_startup_probe" -n "$name" "${program[$name]}") || {
      echo "bench/startup.sh: round $round of ${title[$name]} failed (see above)" >&2
      exit 1
    }
    [ "$round" -gt 0 ] && echo "round=$round $line" >>"$runs_file"
  done
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# "median min max" of field KEY of program NAME's runs.
stats() {
  grep " name=$1 " "$runs_file" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
    awk '{ v[NR] = $1 } END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      print m, v[1], v[NR] }'
}

echo "Start-up under Xvfb: $rounds rounds (order rotated each round, after one warm-up round)"
echo "load average at start: $load_start ($(nproc) cores)"
printf '%-30s %-24s %-24s %s\n' "median (min-max)" "map ms" "first paint ms" "peak RSS MiB"
declare -A map paint rss
for name in "${names[@]}"; do
  read -r m lo hi < <(stats "$name" map_ms)
  map[$name]=$m
  map_text=$(printf '%.1f (%.1f-%.1f)' "$m" "$lo" "$hi")
  read -r m lo hi < <(stats "$name" paint_ms)
  paint[$name]=$m
  paint_text=$(printf '%.1f (%.1f-%.1f)' "$m" "$lo" "$hi")
  read -r m lo hi < <(stats "$name" rss_kib)
  rss[$name]=$m
  printf '%-30s %-24s %-24s %.1f\n' "${title[$name]}" "$map_text" "$paint_text" \
    "$(awk -v k="$m" 'BEGIN { print k / 1024 }')"
done

met=1
for base in label fonts_label; do
  read -r map_ratio paint_ratio rss_ratio < <(awk -v a="${map[bandwise]}" -v b="${map[$base]}" \
    -v c="${paint[bandwise]}" -v d="${paint[$base]}" -v e="${rss[bandwise]}" -v f="${rss[$base]}" \
    'BEGIN { printf "%.2f %.2f %.2f\n", a / b, c / d, e / f }')
  if [ "$base" = label ]; then
    paint_goal=$(awk -v r="$paint_ratio" 'BEGIN { print r <= 1.3 ? "met" : "missed" }')
    rss_goal=$(awk -v r="$rss_ratio" 'BEGIN { print r <= 1.5 ? "met" : "missed" }')
    [ "$paint_goal" = met ] && [ "$rss_goal" = met ] || met=0
    echo "Bandwise / label window: map $map_ratio, first paint $paint_ratio (goal <= 1.30: $paint_goal)," \
      "peak RSS $rss_ratio (goal <= 1.50: $rss_goal)"
  else
    echo "Bandwise / label window with the embedded fonts: map $map_ratio, first paint $paint_ratio," \
      "peak RSS $rss_ratio"
  fi
done
echo "load average at end: $load_end"
echo "each run: $runs_file"
[ "$met" = 1 ] || exit 2
