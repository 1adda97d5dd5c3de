#!/usr/bin/env bash
# bandwise-cli's start, and bandwise-cli on standard input against one start
# per input.
#
# First, one start of `value 4k7 --bands 4`, of `bands yellow violet red
# gold` and of `smd 472` against the smallest Qt Core program that prints a
# line (built beside it), run in turns ROUNDS times after a warm-up; the
# medians' ratios. Goal: each at most 1.2 times the minimal program.
#
# Then it decodes COUNT SMD codes and COUNT band sets (a fixed pseudo-random
# mix, some of them invalid) in one run each, times SAMPLE starts of the
# program with one input each, scales those to COUNT and prints the ratio.
# Goal: the one run is at least 100 times faster for 100 000 inputs. A COUNT
# of 0 leaves this part out.
#
# BANDWISE_CLI names another build of the program to time (an older one, for
# a before and after); the minimal program is always this tree's.
# Usage: bench/cli.sh [COUNT] [SAMPLE] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
sample=${2:-300}
rounds=${3:-30}
scripts/deps.sh --test >/dev/null # the benchmark tree also builds the X probe of bench/startup.sh

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise-cli bench_minimal_core >/dev/null
cli=${BANDWISE_CLI:-$build/cli/bandwise-cli}
minimal=$build/bench/bench_minimal_core

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Codes of 3 and 4 characters from the SMD keypad's characters.
awk -v n="$count" 'BEGIN {
  srand(13); keys = "0123456789RMABCDEFHSXYZ"
  for (i = 0; i < n; i++) {
    code = ""; length_ = rand() < 0.7 ? 3 : 4
    for (k = 0; k < length_; k++) code = code substr(keys, int(rand() * 23) + 1, 1)
    print code
  } }' >"$work/codes"
# Band sets of 3 to 6 colours; a gold or silver digit makes a set invalid.
awk -v n="$count" 'BEGIN {
  srand(17); split("black brown red orange yellow green blue violet gray white gold silver", c, " ")
  for (i = 0; i < n; i++) {
    bands = 3 + int(rand() * 4); line = ""
    for (k = 0; k < bands; k++) line = line (k ? " " : "") c[int(rand() * (k < 2 ? 10.2 : 12)) + 1]
    print line
  } }' >"$work/bands"

now() { date +%s%N; }

# Milliseconds for one run over the whole file.
one_run() { # command file
  local start end
  start=$(now)
  "$cli" "$1" - <"$2" >"$work/out" 2>/dev/null || true
  end=$(now)
  [ "$(wc -l <"$work/out")" -eq "$(grep -c . "$2")" ] || { echo "one output line per input expected" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

# Microseconds per start, over the first SAMPLE inputs.
per_start() { # command file
  local start end line
  start=$(now)
  while IFS= read -r line; do
    # shellcheck disable=SC2086 # a band set is several arguments
    "$cli" "$1" $line >/dev/null 2>&1 || true
  done < <(head -n "$sample" "$2")
  end=$(now)
  echo $(((end - start) / 1000 / sample))
}

source bench/timing.sh

starts=("value 4k7 --bands 4" "bands yellow violet red gold" "smd 472")
"$minimal" warm >/dev/null
for ((c = 0; c < ${#starts[@]}; c++)); do
  # shellcheck disable=SC2086 # a command line of several arguments
  "$cli" ${starts[c]} >/dev/null # warm the file cache
  : >"$work/start$c"
done
: >"$work/minimal"
load_start=$(cut -d' ' -f1 /proc/loadavg)
for ((i = 0; i < rounds; i++)); do
  # The minimal program runs before and after the commands in turn, so
  # neither always runs on a warmer machine.
  ((i % 2)) || time_us "$minimal" 4k7 >>"$work/minimal"
  for ((c = 0; c < ${#starts[@]}; c++)); do
    # shellcheck disable=SC2086
    time_us "$cli" ${starts[c]} >>"$work/start$c"
  done
  ((i % 2)) && time_us "$minimal" 4k7 >>"$work/minimal"
done
load_end=$(cut -d' ' -f1 /proc/loadavg)
minimal_us=$(median <"$work/minimal")
printf 'minimal Qt Core program: %.1f ms (median of %d)\n' "$(awk -v m="$minimal_us" 'BEGIN { print m / 1000 }')" "$rounds"
worst=0
for ((c = 0; c < ${#starts[@]}; c++)); do
  us=$(median <"$work/start$c")
  awk -v c="${starts[c]}" -v u="$us" -v m="$minimal_us" 'BEGIN {
    printf "bandwise-cli %s: %.1f ms; ratio %.2f (goal <= 1.2)\n", c, u / 1000, u / m }'
  worst=$(awk -v w="$worst" -v u="$us" -v m="$minimal_us" 'BEGIN { r = u / m; print (r > w ? r : w) }')
done
echo "load average $load_start at the start, $load_end at the end"

if ((count > 0)); then
  "$cli" smd 472 >/dev/null # warm the file cache
  for command in smd bands; do
    file=$work/codes
    [ "$command" = bands ] && file=$work/bands
    run_ms=$(one_run "$command" "$file")
    start_us=$(per_start "$command" "$file")
    awk -v c="$command" -v n="$count" -v r="$run_ms" -v s="$start_us" -v m="$sample" 'BEGIN {
      all = s * n / 1000; if (r < 1) r = 1
      printf "%s: %d inputs in one run %d ms; one start per input %.2f ms (mean of %d), %.1f s for all; ratio %.0f (goal >= 100)\n",
             c, n, r, s / 1000, m, all / 1000, all / r }'
  done
fi
awk -v w="$worst" 'BEGIN { exit w <= 1.2 ? 0 : 2 }'
