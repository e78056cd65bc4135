#!/usr/bin/env bash
# Measures orbisk's start-up beside a bare Qt window of the same size, both
# built here and run on a virtual X server with no window manager: the time
# from launch until the window is mapped and drawn (for orbisk: until the
# perfect diameter shows in its output box), and the peak memory (maxrss).
# Goals: at most 1.15 times the bare window's time and 1.10 times its memory.
# The planning window, orbisk-planner, is measured in the same runs until its
# first answer shows (what to do, at the head of the verdict's box, as
# orbisk is timed until its answer shows), on empty data and configuration
# folders: goal at most 1.5 times orbisk's time.
# A third program, a plain Qt window with orbisk's ten widgets and texts but
# none of its code, is measured for reference: it shows how much of the
# difference is the cost of drawing text at all (fontconfig, FreeType).
# Usage: bench/window-startup.sh [BUILD_DIR] [RUNS]   (a measuring script, not a test)
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
cd "$(dirname "$0")/.."
runs=${2:-20}
[ -x "$build/src/qt/orbisk" ] || { echo "build orbisk first (scripts/test.sh or scripts/run.sh)" >&2; exit 1; }

work=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -I tools/x11 -o "$work/startup-probe" bench/startup-probe.cpp -lX11
for program in bare-window plain-widgets; do
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -fPIC -o "$work/$program" "bench/$program.cpp" $(pkg-config --cflags --libs Qt6Widgets)
done

# shellcheck source=../tools/x11/session.sh
source tools/x11/session.sh
xvfb_start "$work"
mkdir -m 700 "$work/runtime"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

orbisk=("$work/startup-probe" --text 204 164 60 16 -- "$build/src/qt/orbisk")
bare=("$work/startup-probe" -- "$work/bare-window")
plain=("$work/startup-probe" --text 204 164 60 16 -- "$work/plain-widgets")
planner=("$work/startup-probe" --text 380 50 200 30 -- "$build/src/qt-planner/orbisk-planner")
[ -x "$build/src/qt-planner/orbisk-planner" ] || planner=(true)
for _ in 1 2 3; do "${orbisk[@]}" && "${bare[@]}" && "${plain[@]}" && "${planner[@]}"; done >/dev/null  # warm the caches
for _ in $(seq "$runs"); do  # interleaved, so that a busy moment hits all four
  "${orbisk[@]}" >>"$work/orbisk.txt"
  "${bare[@]}" >>"$work/bare.txt"
  "${plain[@]}" >>"$work/plain.txt"
  "${planner[@]}" >>"$work/planner.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The spread of a program's times: lowest, quartiles and highest.
spread() {  # FILE
  cut -d' ' -f1 "$1" | sort -n | awk '{ v[NR] = $1 } END {
    q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 1) / 4)]
    printf "%.1f  [%.1f  %.1f]  %.1f", v[1], q1, q3, v[NR] }'
}
o_ms=$(cut -d' ' -f1 "$work/orbisk.txt" | median)
b_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
o_kb=$(cut -d' ' -f2 "$work/orbisk.txt" | median)
b_kb=$(cut -d' ' -f2 "$work/bare.txt" | median)
p_ms=$(cut -d' ' -f1 "$work/plain.txt" | median)
p_kb=$(cut -d' ' -f2 "$work/plain.txt" | median)
q_ms=$(cut -d' ' -f1 "$work/planner.txt" | median)
q_kb=$(cut -d' ' -f2 "$work/planner.txt" | median)
awk -v om="$o_ms" -v bm="$b_ms" -v pm="$p_ms" -v ok="$o_kb" -v bk="$b_kb" -v pk="$p_kb" -v qm="${q_ms:-0}" -v qk="${q_kb:-0}" -v n="$runs" 'BEGIN {
  printf "medians of %d runs each, from launch until mapped and drawn; peak memory\n", n
  printf "  orbisk                   %7.1f ms  %7d KiB\n", om, ok
  printf "  bare window              %7.1f ms  %7d KiB\n", bm, bk
  printf "  orbisk / bare            %7.2f (goal <= 1.15)  %.2f (goal <= 1.10)\n", om / bm, ok / bk
  printf "  plain widgets, reference %7.1f ms  %7d KiB\n", pm, pk
  printf "  orbisk / plain widgets   %7.2f                 %.2f\n", om / pm, ok / pk
  if (qm > 0) {
    printf "  orbisk-planner           %7.1f ms  %7d KiB\n", qm, qk
    printf "  orbisk-planner / orbisk  %7.2f (goal <= 1.5)\n", qm / om
  }
}'
echo "spread of the times, ms: lowest  [quartiles]  highest"
echo "  orbisk                   $(spread "$work/orbisk.txt")"
echo "  bare window              $(spread "$work/bare.txt")"
echo "  plain widgets            $(spread "$work/plain.txt")"
[ -s "$work/planner.txt" ] && echo "  orbisk-planner           $(spread "$work/planner.txt")"
true
