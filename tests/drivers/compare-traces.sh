#!/usr/bin/env bash
# Another build of the core computes as this machine's: the same generated
# cases run through this machine's case runner (HOST_RUNNER) and through the
# other build's (RUNNER...) must give the same trace, line for line.
#   KIND cases:        the recalculation (tests/model's orbisk_cases): every
#                      reading, step, fault and box text; the documented
#                      perfect row "10" "12" "52.5" must give 62 crests, not 63
#   KIND wheel-cases:  the wheel functions (orbisk_wheel_cases): every form,
#                      tracking diameter, count, nearest line, range, blank,
#                      angle, marking and refusal
# The cases (the fixed rows, then COUNT generated from seed 7, less the few
# recalculation cases whose texts hold the file's own delimiters) and both
# traces are left in FOLDER. A difference shows the first differing cases in full
# (the case, both traces and the field where they first part) and how many
# cases differ, counted by that field. With --second-try the other build runs
# once more after a difference, and the comparison passes with a note when
# it then agrees (for a runner that now and then hiccups, as Wine on a busy
# machine).
# Usage: tests/drivers/compare-traces.sh [--second-try] KIND FOLDER COUNT HOST_RUNNER NAME RUNNER...
#   NAME names the other build in messages ("aarch64", "WebAssembly");
#   RUNNER... is its case runner as a command, to which "run FILE" is added.
set -euo pipefail
usage="usage: compare-traces.sh [--second-try] KIND FOLDER COUNT HOST_RUNNER NAME RUNNER..."
second_try=false
if [ "${1-}" = --second-try ]; then
  second_try=true
  shift
fi
[ $# -ge 6 ] || { echo "$usage" >&2; exit 2; }
kind=$1 dir=$2 count=$3 host_runner=$4 name=$5
shift 5
case "$kind" in
  cases) what="recalculation cases" ;;
  wheel-cases) what="wheel cases" ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
host=$(uname -m)
mkdir -p "$dir"
cases="$dir/$kind.txt"
host_trace="$dir/$kind.$host.txt"
other_trace="$dir/$kind.$(tr -c 'A-Za-z0-9_\n-' _ <<<"$name").txt"

"$host_runner" generate "$count" 7 >"$cases"
total=$(wc -l <"$cases")
if [ "$total" -lt $((count * 9 / 10)) ]; then
  echo "FAIL: only $total $what generated, $count asked for"
  exit 1
fi
"$host_runner" run "$cases" >"$host_trace" 2>"$dir/$kind.$host.err" || {
  echo "FAIL: this machine's runner ends with status $?: $(tail -5 "$dir/$kind.$host.err")"
  exit 1
}

# Runs the other build on the cases; prints what went wrong when it fails.
run_other() {
  local status=0
  "$@" run "$cases" >"$other_trace" 2>"$other_trace.err" || status=$?
  [ "$status" = 0 ] ||
    echo "$name's runner ($*) ended with status $status after $(wc -l <"$other_trace") of $total lines;" \
      "its errors: $(tail -5 "$other_trace.err")"
  return "$status"
}

# Shows how the traces differ: the first ten differing cases in full, the
# number of differing cases and of each first differing field. A field is a
# "name=" word; the first differing one is the last to start before the
# first differing character.
show_differences() {
  awk -v name="$name" -v host="$host" -v cases="$cases" -v other="$other_trace" '
    function field(a, b,    n, k, prefix) {
      n = length(a) < length(b) ? length(a) : length(b)
      for (k = 1; k <= n && substr(a, k, 1) == substr(b, k, 1); ++k) {}
      prefix = substr(a, 1, k - 1)
      if (!match(prefix, /(^| )[A-Za-z_]+=[^ ]*$/)) return "the start"
      prefix = substr(prefix, RSTART)
      sub(/^ /, "", prefix)
      return substr(prefix, 1, index(prefix, "=") - 1)
    }
    {
      if ((getline input < cases) <= 0) input = "(no case)"
      if ((getline theirs < other) <= 0) {
        if (!missing++) first_missing = NR
        next
      }
      if ($0 == theirs) next
      f = field($0, theirs)
      ++differing
      ++by[f]
      if (differing <= 10) {
        printf "case %d: %s\n  %-12s %s\n  %-12s %s\n  first differing at %s\n", NR, input, host ":", $0,
          name ":", theirs, f
      }
    }
    END {
      extra = 0
      while ((getline theirs < other) > 0) ++extra
      if (missing) printf "%s gives no line for the %d cases from case %d on\n", name, missing, first_missing
      if (extra) printf "%s gives %d lines more than the %d cases\n", name, extra, NR
      if (differing || !missing) printf "%d of %d cases give differing lines\n", differing, NR
      for (f in by) printf "  first differing at %s: %d\n", f, by[f] | "sort"
      close("sort")
    }' "$host_trace"
}

if ! run_other "$@" || ! cmp -s "$host_trace" "$other_trace"; then
  echo "FAIL: $name computes differently from $host on the $total $what in $cases:"
  show_differences
  if ! $second_try; then
    exit 1
  fi
  echo "$name runs the $what once more:"
  if run_other "$@" && cmp -s "$host_trace" "$other_trace"; then
    echo "NOTE: $name differed from $host once, not when run again"
  else
    echo "FAIL: $name differs from $host twice; the second run:"
    show_differences
    exit 1
  fi
fi

agreed="$name and $host agree on $total $what"
if [ "$kind" = cases ]; then
  # The documented perfect row that must fall just short: 62 crests, not 63.
  row=$(grep -n "$(printf '^\\.\t10\t12\t52\\.5$')" "$cases" | cut -d: -f1)
  line=$([ -z "$row" ] || sed -n "${row}p" "$other_trace")
  case "$line" in
    *'count=value:62 '*'"62","51.667"'*) ;;
    *) echo "FAIL: 10, 12, 52.5 in $name gives: $line"; exit 1 ;;
  esac
  agreed="$agreed, \"10\" \"12\" \"52.5\" among them giving 62"
fi
echo "$agreed"
