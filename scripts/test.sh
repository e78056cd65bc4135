#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest; fails when no test ran, and names any test that has neither of the
# labels "quick" and "slow".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
build=${ORBISK_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBISK_BUILD_GUI=ON -DORBISK_BUILD_TESTS=ON -DORBISK_BUILD_BENCHMARKS=ON -DORBISK_SUBBUILDS=ON
cmake --build "$build" -j"$(nproc)"
unlabelled=$(ctest --test-dir "$build" -N -LE '^(quick|slow)$' | grep '^ *Test *#' || true)
if [ -n "$unlabelled" ]; then
  echo "Tests with neither label, quick nor slow:" >&2
  echo "$unlabelled" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
