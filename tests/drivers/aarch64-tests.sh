#!/usr/bin/env bash
# Cross-builds the core and its tests for aarch64, whose long double is IEEE
# quad, so the core rounds in software there; runs the core's tests under
# qemu-user; then runs the same generated recalculation cases through this
# machine's build (HOST_CASES, the x87 unit) and the aarch64 build, and
# requires every trace line (readings, steps, faults, texts) to be the same.
# Usage: tests/drivers/aarch64-tests.sh BUILD_FOLDER HOST_CASES [COUNT]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: tests/drivers/aarch64-tests.sh BUILD_FOLDER HOST_CASES [COUNT]}
host_cases=${2:?usage: tests/drivers/aarch64-tests.sh BUILD_FOLDER HOST_CASES [COUNT]}
count=${3:-100000}

echo "aarch64 long double: $(echo | aarch64-linux-gnu-g++ -dM -E - | grep -o 'LDBL_MANT_DIG__ [0-9]*') significand bits"
cmake -S "$src/tests/core_standalone" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc)"
ctest --test-dir "$out" --output-on-failure --no-tests=error

"$host_cases" generate "$count" 7 > "$out/cases.txt"
"$host_cases" run "$out/cases.txt" > "$out/x86_64.txt"
qemu-aarch64 -L /usr/aarch64-linux-gnu "$out/orbisk_cases" run "$out/cases.txt" > "$out/aarch64.txt"
if ! cmp -s "$out/x86_64.txt" "$out/aarch64.txt"; then
  echo "FAIL: the aarch64 build computes differently; first differing cases:"
  diff <(paste "$out/cases.txt" "$out/x86_64.txt") <(paste "$out/cases.txt" "$out/aarch64.txt") | head -20
  exit 1
fi
# The documented perfect row that must fall just short: 62 crests, not 63.
row=$(grep -n "$(printf '^\\.\t10\t12\t52\\.5$')" "$out/cases.txt" | cut -d: -f1)
line=$(sed -n "${row}p" "$out/aarch64.txt")
case "$line" in
  *'count=value:62 '*'"62","51.667"'*) ;;
  *) echo "FAIL: 10, 12, 52.5 on aarch64 gives: $line"; exit 1 ;;
esac
echo "aarch64 and x86_64 agree on $(wc -l < "$out/cases.txt") cases, \"10\" \"12\" \"52.5\" among them giving 62"
