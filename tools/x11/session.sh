# Shell functions for driving orbisk on a virtual X server with no window
# manager; sourced by scripts/run.sh, the end-to-end test and the start-up
# measurement. Needs Xvfb, xdotool and xclip. Every wait is bounded.

# Polls a command until it succeeds, for up to SECONDS.
until_ok_within() {  # SECONDS COMMAND...
  local rounds=$(($1 * 10)) _
  shift
  for _ in $(seq "$rounds"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
# Polls a command until it succeeds, for up to 10 s.
until_ok() { until_ok_within 10 "$@"; }

# Starts Xvfb on a free display (SIZE, else XVFB_SCREEN's size, else
# 1280x1024) and exports DISPLAY; sets XVFB_PID.
# -noreset: the server stays up when its last client leaves, so that a client
# connecting just then (a busy machine, a window started twice) is not refused.
# Usage: xvfb_start WORK_DIR [SIZE]
xvfb_start() {
  local size=${2:-${XVFB_SCREEN:-1280x1024}}
  size=${size%x24}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$1/display" 2>"$1/xvfb.log" &
  XVFB_PID=$!
  until_ok test -s "$1/display" || { echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(cat "$1/display")"
}

# The visible windows titled "Orbisk" of a process, one id a line.
orbisk_windows() {
  xdotool search --onlyvisible --pid "$1" --name '^Orbisk$' 2>/dev/null || true
}

# Clicks into one of the five boxes of the window (1 to 5, in tab order), at
# the window's scale in percent (BOX_SCALE: 100, the default, for a window
# laid out at 96 dpi; 150 at 144 dpi).
click_box() {  # WINDOW BOX
  local y=(0 36 68 100 140 172) scale=${BOX_SCALE:-100}
  xdotool mousemove --window "$1" $((260 * scale / 100)) $((y[$2] * scale / 100)) click 1
}

# Prints a box's text as a user would copy it: click, select all, copy, and
# read the clipboard.
box_text() {  # WINDOW BOX
  local none="(nothing copied from box $2)"
  # xclip stays in the background holding the text until another client takes
  # the clipboard over; its output must not keep a caller's pipe open.
  printf '%s' "$none" | timeout 5 xclip -selection clipboard >/dev/null 2>&1
  click_box "$1" "$2"
  xdotool key ctrl+a ctrl+c
  clipboard_changed() { [ "$(timeout 2 xclip -o -selection clipboard)" != "$none" ]; }
  until_ok clipboard_changed || { echo "$none"; return 1; }
  timeout 2 xclip -o -selection clipboard
}

# Waits until a box shows TEXT, read as box_text reads it, for up to five
# reads; prints what it showed last and fails otherwise. On a busy machine a
# copy can be read before the window has handled the keys or the click
# before it, so one read that differs is not yet a wrong result.
box_shows() {  # WINDOW BOX TEXT
  local text="" _
  for _ in 1 2 3 4 5; do
    text=$(box_text "$1" "$2") || true
    [ "$text" = "$3" ] && return 0
    sleep 0.5
  done
  printf '%s' "$text"
  return 1
}

# Replaces a box's text by typing over it.
type_over() {  # WINDOW BOX TEXT
  click_box "$1" "$2"
  xdotool key ctrl+a type "$3"
}
