#!/usr/bin/env bash
# The Win32 planning window at a keystroke, a key at a time, under Wine on a
# virtual X server: planner-keys-bench (cross-built with MinGW-w64 here)
# makes the window as OrbiskPlanner.exe does over a wheels file of
# 10,000 saved wheels (a tool crib: every marking and pattern, as
# planner-model-bench's), types the work diameter into its box and takes it
# back, and times each key until the answer, the ranking and the repaint
# are done. Goal: at most 16 ms a key.
# Usage: bench/windows-keys.sh [LINUX_BUILD] [WHEELS] [ROUNDS]   (a measuring script, not a test)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "${1:-$src/build}")
wheels=${2:-10000}
rounds=${3:-25}
windows="$linux/bench-windows"
cmake -S "$src" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORBISK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$windows" -j8 --target planner-keys-bench >/dev/null
# shellcheck source=wine-session.sh
source "$src/bench/wine-session.sh"
wine_session "$windows/wineprefix"

keeping="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Orbisk"
rm -rf "$keeping"
mkdir -p "$keeping"
awk -v n="$wheels" 'BEGIN {
  split("pitch tpi dp teeth", forms, " "); split("straight diagonal diamond", patterns, " ")
  printf "{\"format\": \"orbisk-wheels\", \"version\": 1, \"wheels\": ["
  for (k = 0; k < n; ++k) {
    step = k / n; form = forms[k % 4 + 1]
    if (form == "pitch") value = sprintf("%.5fmm", 0.3 + 1.5 * step)
    if (form == "tpi") value = sprintf("%.4f", 10 + 60 * step)
    if (form == "dp") value = sprintf("%.4f", 32 + 128 * step)
    if (form == "teeth") value = sprintf("%.5f", 10 + 20 * step)
    printf "%s{\"name\": \"Crib %d\", \"form\": \"%s\", \"pattern\": \"%s\", \"value\": \"%s\", \"teeth\": \"%s\", \"angle\": \"30\", \"tilt\": \"0\", \"unit\": \"mm\"}",
      (k ? ", " : ""), k, form, patterns[k % 3 + 1], value, (form == "teeth" ? 30 + k % 50 : "")
  }
  print "]}"
}' >"$keeping/wheels.json"
echo "under Wine, $wheels saved wheels, $rounds rounds of '12.7' typed and taken back:"
"$wine" "$windows/bench/planner-keys-bench.exe" "$rounds" | tr -d '\r'
