#!/usr/bin/env bash
# bandwise-cli on standard input against one start per input: decodes COUNT
# SMD codes and COUNT band sets (a fixed pseudo-random mix, some of them
# invalid) in one run each, times SAMPLE starts of the program with one input
# each, scales those to COUNT and prints the ratio.
# Goal: the one run is at least 100 times faster for 100 000 inputs.
# Usage: bench/cli.sh [COUNT] [SAMPLE]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
sample=${2:-300}
scripts/deps.sh --test >/dev/null # the benchmark tree also builds the X probe of bench/startup.sh

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBANDWISE_TESTS=OFF -DBANDWISE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bandwise-cli >/dev/null
cli=$build/cli/bandwise-cli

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
