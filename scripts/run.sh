#!/usr/bin/env bash
# Builds orbisk (installing what is missing) and starts the window.
# With no display (neither DISPLAY nor WAYLAND_DISPLAY set) it starts the
# window on a virtual X server instead, saves a screenshot of it with its
# outputs filled, prints the screenshot's path and the two output texts, and
# stops.
# Only the window and its helpers are built; whether the build folder also
# builds the tests stays as it was (off in a new folder; scripts/test.sh
# turns them on), and a folder that builds them gets their packages too.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORBISK_BUILD_DIR:-build}

tests_on() { grep -qx 'ORBISK_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; }
configure() {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_BUILD_GUI=ON >/dev/null
}

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if tests_on; then scripts/install-deps.sh test; else scripts/install-deps.sh build; fi
  configure
  cmake --build "$build" -j"$(nproc)" --target orbisk
  exec "$build/src/qt/orbisk"
fi

if tests_on; then scripts/install-deps.sh test; else scripts/install-deps.sh headless; fi
configure
cmake --build "$build" -j"$(nproc)" --target orbisk x11-screenshot

work=$(mktemp -d)
app_pid="" XVFB_PID=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../tools/x11/session.sh
source tools/x11/session.sh

echo "No display: showing the window on a virtual X server."
xvfb_start "$work"
"$build/src/qt/orbisk" 2>"$work/orbisk.err" &
app_pid=$!
has_window() { [ -n "$(orbisk_windows "$app_pid")" ]; }
until_ok_within 30 has_window || { echo "The window did not come up:" >&2; cat "$work/orbisk.err" >&2; exit 1; }
window=$(orbisk_windows "$app_pid")

timeout 10 xdotool windowfocus --sync "$window"
count=$(box_text "$window" 4)
diameter=$(box_text "$window" 5)
click_box "$window" 1  # back to the wheel diameter, as at start-up
sleep 0.3
screenshot=$(realpath "$build")/orbisk-window.png
"$build/tools/x11/x11-screenshot" "$screenshot" "$window" 2>/dev/null

echo "Screenshot: $screenshot"
echo "Number of Crests: $count"
echo "Perfect Work Diameter: $diameter"
