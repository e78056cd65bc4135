#!/usr/bin/env bash
# Cross-builds the core and its tests for aarch64, whose long double is IEEE
# quad, so the core rounds in software there; runs the core's tests under
# qemu-user; then runs the same generated cases through this machine's build
# (HOST_CASES, HOST_WHEEL_CASES: the x87 unit) and the aarch64 build, and
# requires every trace line to be the same (tests/drivers/compare-traces.sh):
# the recalculation's readings, steps, faults and texts, and the wheel
# functions' answers (on a quarter as many cases: they take four times as
# long under qemu).
# Usage: tests/drivers/aarch64-tests.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES [COUNT]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: tests/drivers/aarch64-tests.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES [COUNT]"
out=${1:?$usage}
host_cases=${2:?$usage}
host_wheel_cases=${3:?$usage}
count=${4:-100000}

echo "aarch64 long double: $(echo | aarch64-linux-gnu-g++ -dM -E - | grep -o 'LDBL_MANT_DIG__ [0-9]*') significand bits"
cmake -S "$src/tests/core_standalone" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j2
ctest --test-dir "$out" --output-on-failure --no-tests=error

qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
"$src/tests/drivers/compare-traces.sh" cases "$out/traces" "$count" "$host_cases" aarch64 "${qemu[@]}" "$out/orbisk_cases"
"$src/tests/drivers/compare-traces.sh" wheel-cases "$out/traces" $((count / 4)) "$host_wheel_cases" aarch64 \
  "${qemu[@]}" "$out/orbisk_wheel_cases"
