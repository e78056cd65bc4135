#!/usr/bin/env bash
# The core as WebAssembly computes as the core on this machine: the same
# generated recalculation cases run through this machine's build (HOST_CASES)
# and through the WebAssembly build under node must give the same trace
# (readings, steps, faults, texts), line for line; and likewise the generated
# wheel cases (HOST_WHEEL_CASES: every wheel form, tracking diameters, counts,
# nearest lines, ranges, blanks, errors). tests/drivers/compare-traces.sh
# compares them.
# Usage: web/test/core_traces.sh WEB_BUILD HOST_CASES HOST_WHEEL_CASES [COUNT]
set -euo pipefail
usage="usage: core_traces.sh WEB_BUILD HOST_CASES HOST_WHEEL_CASES [COUNT]"
out=${1:?$usage}
host_cases=${2:?$usage}
host_wheel_cases=${3:?$usage}
count=${4:-110000}
compare="$(dirname "$0")/../../tests/drivers/compare-traces.sh"
# long double is IEEE quad there, so the core takes its software path.
echo "WebAssembly long double: $(em++ -dM -E -x c++ /dev/null | grep -o 'LDBL_MANT_DIG__ [0-9]*') significand bits"
"$compare" cases "$out/traces" "$count" "$host_cases" WebAssembly node "$out/wasm/orbisk_cases.js"
"$compare" wheel-cases "$out/traces" "$count" "$host_wheel_cases" WebAssembly node "$out/wasm/orbisk_wheel_cases.js"
