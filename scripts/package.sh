#!/usr/bin/env bash
# Builds the Debian package orbisk_<version>_<arch>.deb into the build folder
# (installs what is missing first) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
build=${ORBISK_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBISK_BUILD_TESTS=OFF -DORBISK_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
ls "$PWD/$build"/orbisk_*.deb
