#!/usr/bin/env bash
# Builds the whole project and its tests with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, with the fuzz targets, in the folder $1,
# and runs every test there (a short run of each fuzzer among them). Any
# sanitizer report fails the test that triggered it.
# Usage: tests/drivers/sanitized-tests.sh BUILD_FOLDER
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: tests/drivers/sanitized-tests.sh BUILD_FOLDER}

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
# An option's value ends at a space, comma or colon unless it is quoted, with
# ' or " and no escapes inside: the path goes in whichever quotes it does not
# hold, so that a checkout path with a space or a colon still names the file.
suppressions=$src/tests/drivers/lsan-suppressions.txt
case $suppressions in
  *\"*\'* | *\'*\"*)
    echo "sanitized-tests.sh: the path $suppressions holds both kinds of quote;" \
      "the sanitizer options cannot name it" >&2
    exit 1 ;;
  *\"*) quoted="'$suppressions'" ;;
  *) quoted="\"$suppressions\"" ;;
esac
export LSAN_OPTIONS="suppressions=$quoted:print_suppressions=0"
# Fewer generated cases: the sanitizers make each one many times slower.
export ORBISK_DIFFERENTIAL_CASES=${ORBISK_DIFFERENTIAL_CASES:-50000}
# Left out: clang-tidy, which looks at the sources, not at running code; and
# the tests that package, install or build the project afresh in folders of
# their own (the Debian package and scripts/package.sh, the desktop
# integration, scripts/run.sh), where the sanitizers see nothing that the
# tests of the programs do not. --no-tests=error: a run in which no test is
# left fails.
skipped='clang_tidy|debian_package|package_script|app\.desktop-integration|app\.run-script'
ctest --test-dir "$out" --output-on-failure --no-tests=error -j"$(nproc)" -E "^($skipped)\$"
