#!/usr/bin/env bash
# bandwise-cli photo on a 12-megapixel JPEG against djpeg decoding the same
# file, run in turns ROUNDS times after one warm-up each, and the medians'
# ratio. Also the start of a command that reads no picture (bands), for the
# share of the photo command's time that every command pays.
# Goal: the photo command takes at most 1.5 times djpeg's time.
# Usage: bench/cli_photo.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
scripts/deps.sh --test >/dev/null # djpeg (libjpeg-turbo-progs); the benchmark tree's X probe

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise-cli bench_photo_scene >/dev/null
cli=$build/cli/bandwise-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo=$work/resistor-12mp.jpg
"$build/bench/bench_photo_scene" "$photo"

source bench/timing.sh

load_start=$(cut -d' ' -f1 /proc/loadavg)
"$cli" photo "$photo" >"$work/reading" # warm-up; also shows what was read
djpeg -outfile /dev/null "$photo"
"$cli" bands brown black red gold >/dev/null
: >"$work/djpeg"
: >"$work/cli"
: >"$work/bands"
for ((i = 0; i < rounds; i++)); do
  # The order turns each round, so neither always runs on a warmer machine.
  if ((i % 2)); then
    time_us "$cli" photo "$photo" >>"$work/cli"
    time_us djpeg -outfile /dev/null "$photo" >>"$work/djpeg"
  else
    time_us djpeg -outfile /dev/null "$photo" >>"$work/djpeg"
    time_us "$cli" photo "$photo" >>"$work/cli"
  fi
  time_us "$cli" bands brown black red gold >>"$work/bands"
done
load_end=$(cut -d' ' -f1 /proc/loadavg)

djpeg_us=$(median <"$work/djpeg")
cli_us=$(median <"$work/cli")
bands_us=$(median <"$work/bands")
echo "12 MP JPEG ($(stat -c %s "$photo") bytes), read as: $(head -n 1 "$work/reading")"
awk -v d="$djpeg_us" -v c="$cli_us" -v b="$bands_us" -v n="$rounds" -v l0="$load_start" -v l1="$load_end" 'BEGIN {
  printf "djpeg %.1f ms, bandwise-cli photo %.1f ms (medians of %d); ratio %.2f (goal <= 1.5)\n", d / 1000, c / 1000, n, c / d
  printf "bandwise-cli bands (start, no picture) %.1f ms\n", b / 1000
  printf "load average %s at the start, %s at the end\n", l0, l1
  exit c / d <= 1.5 ? 0 : 2 }'
