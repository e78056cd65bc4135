#!/usr/bin/env bash
# Rows a second of `orbisk-calc --table` to /dev/null, beside `seq -f %.3f`
# printing the same count of numbers in the same run. Goals: at least 5
# million rows a second, and at most 0.8 times seq's time. The same table
# for a wheel given by its diametral pitch is timed in the same run.
# Usage: bench/table-throughput.sh [BUILD_DIR] [ROWS]
set -euo pipefail
build=$(realpath "${1:-build}")
rows=${2:-20000000}
calc="$build/src/calc/orbisk-calc"
export LC_ALL=C.UTF-8
best() {  # the best of three wall times of "$@", in seconds
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local t=$(( end - start ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
# Wheel 1, 1 tooth: the perfect diameter of count N is N, so the range 1 to
# ROWS holds exactly ROWS rows.
table_ns=$(best "$calc" --table 1 "$rows" 1 1)
# 1 DP: the tracking diameter of N crests is N inches, so again ROWS rows.
pitch_ns=$(best "$calc" --table 1 "$rows" --dp 1)
seq_ns=$(best seq -f %.3f 1 "$rows")
awk -v r="$rows" -v t="$table_ns" -v p="$pitch_ns" -v s="$seq_ns" 'BEGIN {
  printf "orbisk-calc --table: %d rows in %.3f s, %.1f million rows/s (goal >= 5)\n", r, t/1e9, r/(t/1e9)/1e6
  printf "  with --dp 1:       %d rows in %.3f s, %.1f million rows/s\n", r, p/1e9, r/(p/1e9)/1e6
  printf "seq -f %%.3f:         %d rows in %.3f s\n", r, s/1e9
  printf "ratio to seq: %.2f (goal <= 0.8)\n", t/s
}'
