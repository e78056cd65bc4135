#!/usr/bin/env bash
# Builds the Debian package orbisk_<version>_<arch>.deb in a build folder of
# its own, build-package/ unless ORBISK_BUILD_DIR names another
# (installs what is missing first), and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
build=${ORBISK_BUILD_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DORBISK_BUILD_GUI=ON -DORBISK_BUILD_TESTS=OFF -DORBISK_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
build=$(realpath "$build")
rm -f "$build"/orbisk_*.deb
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
ls "$build"/orbisk_*.deb
