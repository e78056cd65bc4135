#!/usr/bin/env bash
# Measures the start of the two Windows programs under Wine, in the same
# run, in turn: the classic window (orbisk.exe) until its perfect
# diameter shows in its output box, and the planning window
# (OrbiskPlanner.exe) until its verdict line shows the first answer, each
# from launch, on a virtual X server with no window manager (the X window of
# a Wine window is its client area), by the same probe (startup-probe.cpp,
# as bench/window-startup.sh uses for the Qt windows). The planning window
# starts on an empty %APPDATA%\Orbisk each time. Prints the medians, the
# spreads (fastest to slowest; quartiles) and the ratio. Goal: the planning
# window at most 1.5 times the classic window's start.
# A third program shows what the planning window's controls cost by
# themselves under Wine: its dialogs made from planner.rc and shown, with
# none of the window's work (bench/planner-dialog-only.cpp, built here),
# until the same line shows.
# Usage: bench/windows-startup.sh [WINDOWS_BUILD] [RUNS]   (a measuring script, not a test)
#   WINDOWS_BUILD: the folder of the cross-build the Windows tests make
#   (BUILD/tests/other_builds/windows, test windows.build), default that of
#   ./build.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$src/build/tests/other_builds/windows}")
runs=${2:-20}
classic="$build/product/src/win32/orbisk.exe"
planner="$build/product/src/win32/planner/OrbiskPlanner.exe"
for program in "$classic" "$planner"; do
  [ -f "$program" ] || { echo "no $program: ctest -R windows.build makes it" >&2; exit 1; }
done
# shellcheck source=wine-session.sh
source "$src/bench/wine-session.sh"

g++ -std=c++20 -O2 -I "$src/tools/x11" -o "$work/startup-probe" "$src/bench/startup-probe.cpp" -lX11
# The dialogs alone, with the planning window's resources and manifest.
planner_src="$src/src/win32/planner"
sed 's/@PROJECT_VERSION@/1.0.0.0/' "$planner_src/planner.manifest.in" >"$work/dialog-only.manifest"
printf '1 24 "%s"\n' "$work/dialog-only.manifest" >"$work/dialog-only.rc"
x86_64-w64-mingw32-windres -I "$planner_src" -DUNICODE "$planner_src/planner.rc" -o "$work/planner-rc.o"
x86_64-w64-mingw32-windres "$work/dialog-only.rc" -o "$work/dialog-only-rc.o"
dialogs="$work/planner-dialog-only.exe"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -municode -mwindows -static -DUNICODE -D_UNICODE -I "$planner_src" \
  -o "$dialogs" "$src/bench/planner-dialog-only.cpp" "$work/planner-rc.o" "$work/dialog-only-rc.o" -lcomctl32
# A prefix of the measurement's own, made once and kept beside the build.
wine_session "$build/bench-wineprefix"
"$wineserver" -w
"$wineserver" -p  # one wineserver for the whole run, as a desktop keeps it
keeping="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Orbisk"

# The classic window's perfect diameter box is at 200,160 (121x24) of its
# client area; the planning window's first answer, what to do over the
# verdict (or what the verdict waits for), at 268,7 dialog units, 469,11
# pixels at 96 dpi (the verdict's own green is not dark enough to tell).
classic_run() { "$work/startup-probe" --text 204 164 60 16 -- "$wine" "$classic"; }
planner_run() {
  rm -rf "$keeping"
  "$work/startup-probe" --text 470 8 300 50 -- "$wine" "$planner"
}
dialogs_run() { "$work/startup-probe" --text 470 8 300 50 -- "$wine" "$dialogs"; }
for _ in 1 2 3; do classic_run && planner_run && dialogs_run; done >/dev/null  # warm the caches
for _ in $(seq "$runs"); do  # in turn, so that a busy moment hits each
  classic_run >>"$work/classic.txt"
  planner_run >>"$work/planner.txt"
  dialogs_run >>"$work/dialogs.txt"
done

stats() {  # FILE: median, fastest, first quartile, third quartile, slowest
  cut -d' ' -f1 "$1" | sort -n | awk '{ v[NR] = $1 }
    function at(p,  i) { i = 1 + p * (NR - 1); return v[int(i)] + (i - int(i)) * (v[int(i) + 1] - v[int(i)]) }
    END { printf "%.1f %.1f %.1f %.1f %.1f\n", at(0.5), v[1], at(0.25), at(0.75), v[NR] }'
}
read -r c_med c_min c_q1 c_q3 c_max < <(stats "$work/classic.txt")
read -r p_med p_min p_q1 p_q3 p_max < <(stats "$work/planner.txt")
read -r d_med d_min d_q1 d_q3 d_max < <(stats "$work/dialogs.txt")
awk -v n="$runs" -v cm="$c_med" -v c0="$c_min" -v c1="$c_q1" -v c3="$c_q3" -v c4="$c_max" \
  -v pm="$p_med" -v p0="$p_min" -v p1="$p_q1" -v p3="$p_q3" -v p4="$p_max" \
  -v dm="$d_med" -v d0="$d_min" -v d1="$d_q1" -v d3="$d_q3" -v d4="$d_max" 'BEGIN {
  printf "under Wine, %d runs each, in turn, from launch until drawn with the first answer\n", n
  printf "                       median   fastest  quartiles        slowest\n"
  printf "  orbisk.exe          %7.1f ms %7.1f  %7.1f-%-7.1f %7.1f\n", cm, c0, c1, c3, c4
  printf "  OrbiskPlanner.exe   %7.1f ms %7.1f  %7.1f-%-7.1f %7.1f\n", pm, p0, p1, p3, p4
  printf "  its dialogs alone   %7.1f ms %7.1f  %7.1f-%-7.1f %7.1f\n", dm, d0, d1, d3, d4
  printf "  planner / classic   %7.2f (goal <= 1.5)\n", pm / cm
  printf "  dialogs / classic   %7.2f (what the controls alone take)\n", dm / cm
}'
