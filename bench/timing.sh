# Sourced by the benchmark scripts: one run's time and a median.

# Microseconds one run of a command takes (bash's own clock: no process of
# its own around the command).
time_us() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo $(((${end/./} - ${start/./})))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
