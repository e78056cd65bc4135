#!/usr/bin/env bash
# End to end: the real orbisk on a virtual X server with no window manager,
# driven with xdotool like a user: read the outputs, paste a line into the
# teeth and type over them, raise the error box and dismiss it, close the
# window, expect status 0. Then once more under a locale whose decimal
# separator is ",": the wheel diameter starts as "19,05" and the outputs are
# worked out from it.
# The outputs are read as a user would copy them: click, select all, copy,
# then read the clipboard. Every wait is bounded.
# Usage: xvfb_session_test.sh ORBISK X11_CLOSE_WINDOW
set -euo pipefail
orbisk=$1 close_window=$2

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/orbisk.err" ] && sed 's/^/orbisk: /' "$work/orbisk.err" >&2
  exit 1
}

# shellcheck source=../../tools/x11/session.sh
source "$(dirname "$0")/../../tools/x11/session.sh"
xvfb_start "$work" || fail "no virtual X server"
xvfb_pid=$XVFB_PID

windows() { orbisk_windows "$app_pid"; }
count_windows() { [ "$(windows | wc -l)" -eq "$1" ]; }

# Starts orbisk under the locale and sets window to its window.
start_orbisk() {  # LOCALE
  LC_ALL=$1 "$orbisk" 2>"$work/orbisk.err" &
  app_pid=$!
  until_ok_within 30 count_windows 1 || fail "the window did not come up under $1"
  window=$(windows)
}

# Closes the window as a window manager would; orbisk must end with status 0.
close_orbisk() {
  "$close_window" "$window"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "still running 10 s after its window was closed"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
}

start_orbisk C.UTF-8

# Centred on the 1280x1024 screen with no window manager to place it.
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q 'Position: 466,409' <<<"$geometry" || fail "not centred: $geometry"
grep -q 'Geometry: 348x206' <<<"$geometry" || fail "wrong size: $geometry"

focus() { timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"; }
focus

expect_box() {  # BOX TEXT
  local shown
  shown=$(box_shows "$window" "$1" "$2") || fail "box $1 shows '$shown', expected '$2'"
}

# Waits until orbisk has taken the paste sent to the focused box. Reading a
# box puts a text of its own on the clipboard, which a paste still on its way
# would take instead. orbisk handles its keys in order and fetches a paste
# while it handles the paste key; a select-all sent after it makes the window
# own the primary selection, set to a marker just before, once both are done.
pasted() {
  local marker="(the paste not yet taken)"
  printf '%s' "$marker" | timeout 5 xclip -selection primary >/dev/null 2>&1
  xdotool key ctrl+a
  primary_changed() { [ "$(timeout 2 xclip -o -selection primary)" != "$marker" ]; }
  until_ok primary_changed || fail "orbisk did not take the paste"
}

expect_box 1 19.05
expect_box 4 29
expect_box 5 9.865

# A line pasted with its line break, as copied from a terminal: the box
# keeps the line and reads it.
printf '50\n' | timeout 5 xclip -selection clipboard >/dev/null 2>&1
click_box "$window" 2
xdotool key ctrl+a ctrl+v
pasted
expect_box 4 26
expect_box 5 9.906

type_over "$window" 2 54
expect_box 4 28
expect_box 5 9.878

# Zero teeth: the error box comes up over the window; Return presses its OK.
type_over "$window" 2 0
until_ok count_windows 2 || fail "no error box after typing 0 teeth"
box=$(windows | grep -vx "$window")
xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" ||
  fail "the error box does not belong to the window"
xdotool key Return
until_ok count_windows 1 || fail "the error box did not close"
expect_box 4 28  # the outputs keep their values
expect_box 5 9.878

type_over "$window" 2 56
expect_box 4 29

close_orbisk

# Under ",": the start text as the user would type it, and the outputs from
# it. "19.05" typed does not read there, and falls back to 19.1.
start_orbisk de_DE.UTF-8
focus
expect_box 1 19,05
expect_box 4 29
expect_box 5 9,865
type_over "$window" 1 19.05
expect_box 5 9,891
close_orbisk
echo "passed"
