#!/usr/bin/env bash
# The core as WebAssembly computes as the core on this machine: the same
# generated recalculation cases run through this machine's build (HOST_CASES)
# and through the WebAssembly build under node must give the same trace
# (readings, steps, faults, texts), line for line; and likewise the generated
# wheel cases (HOST_WHEEL_CASES: every wheel form, tracking diameters, counts,
# nearest lines, ranges, blanks, errors).
# Usage: web/test/core_traces.sh WEB_BUILD HOST_CASES HOST_WHEEL_CASES [COUNT]
set -euo pipefail
usage="usage: core_traces.sh WEB_BUILD HOST_CASES HOST_WHEEL_CASES [COUNT]"
out=${1:?$usage}
host_cases=${2:?$usage}
host_wheel_cases=${3:?$usage}
count=${4:-110000}
dir="$out/traces"
mkdir -p "$dir"
# long double is IEEE quad there, so the core takes its software path.
echo "WebAssembly long double: $(em++ -dM -E -x c++ /dev/null | grep -o 'LDBL_MANT_DIG__ [0-9]*') significand bits"

"$host_cases" generate "$count" 7 > "$dir/cases.txt"
cases=$(wc -l < "$dir/cases.txt")
if [ "$cases" -lt 100000 ]; then
  echo "FAIL: only $cases cases generated"
  exit 1
fi
"$host_cases" run "$dir/cases.txt" > "$dir/native.txt"
node "$out/wasm/orbisk_cases.js" run "$dir/cases.txt" > "$dir/wasm.txt"
if ! cmp -s "$dir/native.txt" "$dir/wasm.txt"; then
  echo "FAIL: the WebAssembly core computes differently; first differing cases:"
  diff <(paste "$dir/cases.txt" "$dir/native.txt") <(paste "$dir/cases.txt" "$dir/wasm.txt") | head -20
  exit 1
fi
# The documented perfect row that must fall just short: 62 crests, not 63.
row=$(grep -n "$(printf '^\\.\t10\t12\t52\\.5$')" "$dir/cases.txt" | cut -d: -f1)
line=$(sed -n "${row}p" "$dir/wasm.txt")
case "$line" in
  *'count=value:62 '*'"62","51.667"'*) ;;
  *) echo "FAIL: 10, 12, 52.5 in WebAssembly gives: $line"; exit 1 ;;
esac
echo "WebAssembly and $(uname -m) agree on $cases cases, \"10\" \"12\" \"52.5\" among them giving 62"

"$host_wheel_cases" generate "$count" 7 > "$dir/wheel-cases.txt"
"$host_wheel_cases" run "$dir/wheel-cases.txt" > "$dir/wheel-native.txt"
node "$out/wasm/orbisk_wheel_cases.js" run "$dir/wheel-cases.txt" > "$dir/wheel-wasm.txt"
if ! cmp -s "$dir/wheel-native.txt" "$dir/wheel-wasm.txt"; then
  echo "FAIL: the WebAssembly core's wheels differ; first differing cases:"
  diff <(paste -d' ' "$dir/wheel-cases.txt" "$dir/wheel-native.txt") \
    <(paste -d' ' "$dir/wheel-cases.txt" "$dir/wheel-wasm.txt") | head -20
  exit 1
fi
echo "WebAssembly and $(uname -m) agree on $(wc -l < "$dir/wheel-cases.txt") wheel cases"
