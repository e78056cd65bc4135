#!/usr/bin/env bash
# Cross-builds Orbisk for 64-bit Windows with MinGW-w64 (installing what is
# missing first) and leaves in build-windows/ (or ORBISK_WINDOWS_BUILD_DIR):
#   orbisk-<version>-win64.zip        orbisk.exe, OrbiskPlanner.exe, orbisk-calc.exe, README.txt
#   orbisk-<version>-win64-setup.exe  the installer
# and prints their paths.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
build=${ORBISK_WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORBISK_BUILD_TESTS=OFF -DORBISK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" --target windows_packages
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
ls "$build"/orbisk-*-win64.zip "$build"/orbisk-*-win64-setup.exe
