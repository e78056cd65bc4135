#!/usr/bin/env bash
# scripts/run.sh on a desktop (here a virtual X server, DISPLAY set): in a
# build folder of its own, as in a new clone where the test-only packages
# are not needed, it builds the window and shows it with its outputs filled;
# closing it ends the script with status 0. The folder is kept between runs, so that later runs only
# rebuild.
# Usage: run_script_test.sh SOURCE_DIR BUILD_DIR X11_CLOSE_WINDOW
set -euo pipefail
src=$1 build=$2 close_window=$3

work=$(mktemp -d)
run_pid="" XVFB_PID=""
cleanup() {
  if [ -n "$run_pid" ]; then kill "$run_pid" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  tail -20 "$work/run.log" >&2
  exit 1
}

# shellcheck source=../../tools/x11/session.sh
source "$src/tools/x11/session.sh"
xvfb_start "$work" || fail "no virtual X server"

# As on a machine without the test-only packages: looking for GoogleTest or
# Google Benchmark is an error in this folder.
cmake -S "$src" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/run.log" 2>&1 ||
  fail "the build folder could not be configured"

# The script builds first, then runs the window in its own process (exec).
(cd / && ORBISK_BUILD_DIR="$build" LC_ALL=C.UTF-8 exec bash "$src/scripts/run.sh") >"$work/run.log" 2>&1 &
run_pid=$!
window=""
for _ in $(seq 1200); do
  window=$(orbisk_windows "$run_pid")
  [ -n "$window" ] && break
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run.sh ended without showing the window"
  sleep 0.5
done
[ -n "$window" ] || fail "no window within 10 minutes"
grep -qx 'ORBISK_BUILD_TESTS:BOOL=OFF' "$build/CMakeCache.txt" || fail "the tests were configured"

timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
expect_box() {  # BOX TEXT
  local shown
  shown=$(box_shows "$window" "$1" "$2") || fail "box $1 shows '$shown', expected '$2'"
}
expect_box 4 29
expect_box 5 9.865

"$close_window" "$window"
for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$run_pid" 2>/dev/null && fail "still running 10 s after its window was closed"
status=0
wait "$run_pid" || status=$?
run_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "passed"
