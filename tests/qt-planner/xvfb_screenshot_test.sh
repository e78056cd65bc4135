#!/usr/bin/env bash
# End to end: the real orbisk-planner on a virtual X server (1024x768, or
# SIZE) with no window manager, three saved wheels in its data folder: the
# window comes up filling the screen, takes a work diameter typed into its
# focused box, and is shot to SHOT (a PNG to look at); closed as a window
# manager would, it ends with status 0 and keeps what was typed for the next
# session. With "de" the user reads German, under the German locale.
# Usage: xvfb_screenshot_test.sh ORBISK_PLANNER X11_SCREENSHOT X11_CLOSE_WINDOW SHOT [SIZE [de]]
set -euo pipefail
planner=$1 screenshot=$2 close_window=$3 shot=$4 size=${5:-1024x768} language=${6:-}
locale=(LC_ALL=C.UTF-8) typed=12.5
if [ "$language" = de ]; then
  locale=(LANGUAGE=de LC_ALL=de_DE.UTF-8) typed=12,5
fi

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
  [ -s "$work/planner.err" ] && sed 's/^/orbisk-planner: /' "$work/planner.err" >&2
  exit 1
}

# shellcheck source=../../tools/x11/session.sh
source "$(dirname "$0")/../../tools/x11/session.sh"
xvfb_start "$work" "$size" || fail "no virtual X server"
xvfb_pid=$XVFB_PID

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_DATA_HOME/orbisk"
cat >"$XDG_DATA_HOME/orbisk/wheels.json" <<'WHEELS'
{"format":"orbisk-wheels","version":1,"wheels":[
{"name":"Shop 0.8 mm","form":"pitch","pattern":"straight","value":"0.8","teeth":"","angle":"","tilt":"0","unit":"mm"},
{"name":"96 DP diamond","form":"dp","pattern":"diamond","value":"96","teeth":"","angle":"30","tilt":"0","unit":"in"},
{"name":"Old 1 mm","form":"pitch","pattern":"diagonal","value":"1","teeth":"","angle":"30","tilt":"0","unit":"mm"}]}
WHEELS

env "${locale[@]}" "$planner" 2>"$work/planner.err" &
app_pid=$!
windows() { xdotool search --onlyvisible --pid "$app_pid" --name '^Orbisk Planner$' 2>/dev/null || true; }
one_window() { [ "$(windows | wc -l)" -eq 1 ]; }
until_ok_within 30 one_window || fail "the window did not come up"
window=$(windows)
# The window opens at 1024x768; on a larger screen it is made as large as
# the screen, as a user would.
[ "$size" = 1024x768 ] || xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}" ||
  fail "could not resize the window"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: $size" <<<"$geometry" || fail "not the screen's size: $geometry"

timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
xdotool key ctrl+a type "$typed"
kept_typed() { grep -qF "$typed" "$XDG_CONFIG_HOME/orbisk/planner.json"; }
until_ok kept_typed || fail "the typed work diameter was not kept"
sleep 0.5  # the ranking's frame after the answer's
"$screenshot" "$shot" || fail "no screenshot"
file "$shot" | grep -q "PNG image data, ${size/x/ x }" || fail "the shot is not $size: $(file "$shot")"
echo "shot: $shot"

"$close_window" "$window"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "still running 10 s after its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "passed"
