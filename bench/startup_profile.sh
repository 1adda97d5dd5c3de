#!/usr/bin/env bash
# Instructions to the first paint: Bandwise and the two label windows of the
# start-up benchmark, each run once under callgrind in a private Xvfb up to
# its first flush of a painted window to the X server. Instruction counts do
# not depend on the machine's load, so they show what one change saves even
# when the times of bench/startup.sh are too noisy to.
# Usage: bench/startup_profile.sh [OUTDIR]   (build/bench/profile by default);
# each program's profile is left there for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test >/dev/null

build=build/bench
out=${1:-$build/profile}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise bench_label_window \
  bench_fonts_label_window >/dev/null

. scripts/xvfb.sh
trap 'stop_xvfb' EXIT
start_xvfb
mkdir -p "$out"

# Instructions of PROGRAM up to its first painted window, saved as NAME.
profile() {
  local name=$1 program=$2 first=$out/callgrind.$1.1
  rm -f "$out/callgrind.$name".*
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$name" \
    --dump-after='QBackingStore::flush*' "$program" >/dev/null 2>"$out/$name.log" &
  local pid=$!
  for _ in $(seq 1200); do
    [ -s "$first" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$first" ] || { echo "bench/startup_profile.sh: $name never painted (see $out/$name.log)" >&2; exit 1; }
  sed -n 's/^summary: //p' "$first"
}

bandwise=$(profile bandwise "$build/bandwise")
label=$(profile label "$build/bench/bench_label_window")
fonts=$(profile fonts_label "$build/bench/bench_fonts_label_window")
echo "Instructions to the first paint (callgrind, $out):"
printf '%-30s %6.1f M\n' "Bandwise" "$(awk -v n="$bandwise" 'BEGIN { print n / 1e6 }')"
printf '%-30s %6.1f M\n' "label window" "$(awk -v n="$label" 'BEGIN { print n / 1e6 }')"
printf '%-30s %6.1f M\n' "label window, embedded fonts" "$(awk -v n="$fonts" 'BEGIN { print n / 1e6 }')"
awk -v a="$bandwise" -v b="$label" -v c="$fonts" \
  'BEGIN { printf "Bandwise / label window: %.2f; / label window with the embedded fonts: %.2f\n", a / b, a / c }'
