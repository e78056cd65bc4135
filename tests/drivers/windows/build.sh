#!/usr/bin/env bash
# Cross-builds, as scripts/windows.sh does, the programs and their packages
# (the zip and the installer), and the core with its tests, its case runners
# and the helper that reads the window under Wine.
# Usage: tests/drivers/windows/build.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
section "cross-building the programs, their packages, and the core with its tests"
cmake -S "$src" -B "$out/product" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DORBISK_BUILD_TESTS=OFF -DORBISK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/product" -j2
cmake --build "$out/product" --target windows_packages >/dev/null
cmake -S "$src/tests/core_standalone" -B "$core" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$core" -j2
need_build
finish "built $(basename "$orbisk"), $(basename "$calc"), $(basename "$zip"), $(basename "$setup") and the core's tests"
