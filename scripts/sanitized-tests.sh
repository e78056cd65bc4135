#!/usr/bin/env bash
# Builds the whole project and its tests with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, with the fuzz targets, in the folder $1,
# and runs every test there (a short run of each fuzzer among them). Any
# sanitizer report fails the test that triggered it.
# Usage: scripts/sanitized-tests.sh BUILD_FOLDER
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/sanitized-tests.sh BUILD_FOLDER}

# Everything is instrumented for the sanitizers, and for libFuzzer's coverage
# so that the fuzzers see into the core; -O1 with line tables only keeps the
# build short and the reports readable.
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
cmake -S "$src" -B "$out" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DORBISK_BUILD_GUI=ON -DORBISK_BUILD_TESTS=ON -DORBISK_FUZZ=ON \
  -DORBISK_SUBBUILDS=OFF \
  -DORBISK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside the GUI and X libraries the window loads are not the project's.
export LSAN_OPTIONS=suppressions=$src/scripts/lsan-suppressions.txt:print_suppressions=0
# Fewer generated cases: the sanitizers make each one many times slower.
export ORBISK_DIFFERENTIAL_CASES=${ORBISK_DIFFERENTIAL_CASES:-50000}
# clang-tidy looks at the sources, not at running code: once is enough.
ctest --test-dir "$out" --output-on-failure --no-tests=error -j"$(nproc)" -E '^clang_tidy$'
