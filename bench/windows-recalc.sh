#!/usr/bin/env bash
# The recalculation on Linux and on Windows, in the same run: the plain timing
# loop built for both (the Windows one cross-built with MinGW-w64 and run
# under Wine, which runs the x86 code natively), and Google Benchmark's
# figure on Linux beside them.
# Usage: bench/windows-recalc.sh [LINUX_BUILD] [SECONDS]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "${1:-$src/build}")
seconds=${2:-2}
windows="$linux/bench-windows"
cmake --build "$linux" -j2 --target recalc-loop recalc-bench >/dev/null
cmake -S "$src" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_BUILD_GUI=OFF -DORBISK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$windows" -j2 --target recalc-loop >/dev/null
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
echo "Linux:   $("$linux/bench/recalc-loop" "$seconds")"
echo "Windows: $(/usr/lib/wine/wine64 "$windows/bench/recalc-loop.exe" "$seconds")"
"$linux/bench/recalc-bench" --benchmark_filter=Recalculate --benchmark_min_time="$seconds" 2>/dev/null | grep '^Recalculate'
/usr/lib/wine/wineserver -k 2>/dev/null || true
