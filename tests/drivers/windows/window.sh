#!/usr/bin/env bash
# The window under Wine, driven with xdotool on a virtual X server: centred,
# the start results, the focus in the first box, typing, the error box,
# pasting, typing into an output, a comma locale (the start text "19,05"),
# closing (status 0); at 144 dpi, and told of a change from 96 to 144 dpi,
# laid out 1.5 times as large. A screenshot of it at each density goes into
# BUILD_FOLDER/window.
# Usage: tests/drivers/windows/window.sh BUILD_FOLDER X11_CLOSE_WINDOW X11_SCREENSHOT
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
usage="usage: tests/drivers/windows/window.sh BUILD_FOLDER X11_CLOSE_WINDOW X11_SCREENSHOT"
close_tool=${2:?$usage}
screenshot=${3:?$usage}
need_build
wine_session window
section "the window at 96 dpi"
app_pid=""
at_exit '[ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null'

windows() { xdotool search --onlyvisible --name '^Orbisk$' 2>/dev/null || true; }
count_windows() { [ "$(windows | wc -l)" -eq "$1" ]; }
expect_box() {  # BOX TEXT
  local text _
  # A busy machine may take longer than one copy's wait (a long paste).
  for _ in 1 2 3; do
    text=$(box_text "$window" "$1") && break
  done
  [ "$text" = "$2" ] || fail "box $1 shows '$text', expected '$2'"
}
# Selects a box's whole text with End and Shift+Home. (Wine's edit boxes
# report Ctrl+A as a change of their text, which would recalculate.)
select_box() {  # BOX
  click_box "$window" "$1"
  xdotool key End shift+Home
}
type_into() {  # BOX TEXT
  select_box "$1"
  xdotool type "$2"
}
# What the window itself holds (for waiting on a paste, which arrives through
# the X selection a moment later) and what a message box shows.
window_texts() {  # CLASS CAPTION
  LC_ALL=C.UTF-8 "$wine" "$core/window-texts.exe" "$@" 2>/dev/null | tr -d '\r' || true
}
holds() {  # PATTERN
  window_texts TTamselForm Orbisk | grep -q "$1"
}
# Waits, for up to 300 s, until the window has handled what it was sent
# (its texts are asked for through its own message loop), and prints how long
# that took.
answered() {  # AFTER_WHAT
  local started=$EPOCHREALTIME status=0
  LC_ALL=C.UTF-8 timeout 300 "$wine" "$core/window-texts.exe" TTamselForm Orbisk >/dev/null 2>&1 || status=$?
  case $status in
    0) echo "the window answered $(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $started }") s $1" ;;
    124) fail "the window did not answer within 300 s $1" ;;
    *) fail "no window answered $1; the program $(kill -0 "$app_pid" 2>/dev/null && echo "still runs" || echo "has ended")" ;;
  esac
}
# The window's outer and client sizes and its controls' places.
window_layout() {
  LC_ALL=C.UTF-8 "$wine" "$core/window-texts.exe" --layout TTamselForm Orbisk 2>/dev/null | tr -d '\r' || true
}
# Compares a layout at 144 dpi (file 2) with the one at 96 (file 1): the
# client area and every control's edges 1.5 times as far out, rounded to the
# nearest pixel, as the form scales them; a label is sized to its text, so
# its height only has to have grown with the font. Prints each difference.
layout_differences() {  # LAYOUT_96 LAYOUT_144
  local lines_96 lines_144
  lines_96=$(grep -sc . "$1" || true) lines_144=$(grep -sc . "$2" || true)
  if [ "${lines_96:-0}" -lt 3 ] || [ "$lines_96" != "$lines_144" ]; then
    echo "layouts of $lines_96 and $lines_144 lines"
    return
  fi
  paste -d' ' "$1" "$2" | awk '
    function s(v) { return int((v * 144 + 48) / 96) }
    $1 == "window" { next }
    $1 == "client" {
      split($2, a, "x")
      if ($4 != s(a[1]) "x" s(a[2])) print "client area " $4 ", expected " s(a[1]) "x" s(a[2])
      next
    }
    {
      split($2, p, ","); split($3, d, "x"); split($6, e, "x")
      x = s(p[1]); y = s(p[2]); want = x "," y; got = $5
      if ($1 == "Static" && e[2] * 10 < d[2] * 14) print "label at " $5 " only " e[2] " pixels tall"
      if ($1 != "Static") { want = want " " (s(p[1] + d[1]) - x) "x" (s(p[2] + d[2]) - y); got = got " " $6 }
      if ($1 != $4 || got != want) print $1 " " $2 " " $3 " became " $4 " " got ", expected " want
    }'
}
# Saves a screenshot of the window into the check's folder.
save_screenshot() {  # NAME
  "$screenshot" "$work/$1" "$window" 2>/dev/null || fail "no screenshot $1"
  echo "screenshot $work/$1: $(file -b "$work/$1" | cut -d, -f2 | tr -d ' ')"
}
paste_into() {  # BOX TEXT
  printf '%s' "$2" | timeout 5 xclip -selection clipboard >/dev/null 2>&1
  select_box "$1"
  xdotool key ctrl+v
}
# Starts the program under a locale and waits for its one window, for up to
# 60 s or until the program ends: a quiet machine shows the window in about
# 0.3 s, a busy one far later. Prints how long it took, or what is known when
# no window came, and then stops the program so that it cannot confuse the
# next start.
launch_window() {  # LOCALE
  local started state status=0
  started=$(date +%s%N)
  LC_ALL=$1 "$wine" "$orbisk" 2>"$work/orbisk.err" &
  app_pid=$!
  window_or_end() { count_windows 1 || ! kill -0 "$app_pid" 2>/dev/null; }
  until_ok_within 60 window_or_end || true
  if count_windows 1; then
    echo "the window came up under $1 in $((($(date +%s%N) - started) / 1000000)) ms"
    return 0
  fi
  if kill -0 "$app_pid" 2>/dev/null; then
    state="still running after 60 s"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  else
    wait "$app_pid" || status=$?
    state="ended with status $status"
  fi
  app_pid=""
  echo "the window did not come up under $1: $(windows | wc -l) window(s), the program $state;" \
    "its errors: $(tail -5 "$work/orbisk.err")" >&2
  return 1
}
# Starts the window under a locale, focused; a start without a window is
# made once more.
start_window() {  # LOCALE
  launch_window "$1" || second_try "the window did not come up under $1" launch_window "$1" || return 1
  window=$(windows)
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
}
# Closes it as the close box does and expects status 0.
close_window() {
  "$close_tool" "$window"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after closing the window"
}

if start_window C.UTF-8; then
  # The X window is the client area; with symmetric side and bottom borders
  # that gives the outer rectangle, centred on the 1280x1024 work area.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  border=$(((356 - WIDTH) / 2))
  left=$((X - border)) top=$((Y - (237 - HEIGHT - border)))
  echo "client area ${WIDTH}x$HEIGHT at $X,$Y: outer 356x237 at $left,$top"
  [ "$left,$top" = "$(((1280 - 356) / 2)),$(((1024 - 237) / 2))" ] || fail "not centred: outer at $left,$top"
  client_96="${WIDTH}x$HEIGHT"
  window_layout >"$work/layout-96"
  save_screenshot window-96dpi.png

  expect_box 4 29
  expect_box 5 9.865
  type_into 2 54
  expect_box 4 28
  expect_box 5 9.878

  # Zero teeth: the error box, owned by the window; Return presses its OK.
  type_into 2 0
  if until_ok count_windows 2; then
    box=$(windows | grep -vx "$window")
    xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" ||
      fail "the error box does not belong to the window"
    seen=$(window_texts '#32770' Orbisk | sort | tr '\n' '|')
    [ "$seen" = "Button: OK|Static (icon): |Static: Floating point division by zero.|owner: Orbisk|" ] ||
      fail "the error box shows: $seen"
    timeout 10 xdotool windowfocus --sync "$box" || true
    xdotool key Return
    until_ok count_windows 1 || fail "the error box did not close"
    timeout 10 xdotool windowfocus --sync "$window" || true
  else
    fail "no error box captioned Orbisk after typing 0 teeth"
  fi
  expect_box 4 28  # the outputs keep their values
  expect_box 5 9.878

  # A pasted line keeps its first line; a long text reads whole.
  paste_into 2 $'60\n'
  until_ok holds '^Edit: 60$' || fail "the pasted line did not arrive"
  expect_box 4 31
  expect_box 5 9.842
  paste_into 2 56
  until_ok holds '^Edit: 56$' || fail "the pasted 56 did not arrive"
  paste_into 3 "$(printf '0%.0s' $(seq 100000))12.7"
  until_ok holds '^Edit: 0000.*(100004 characters)$' || fail "the long text did not arrive whole"
  # Wine's edit control takes some 12 s of processor time when the focus
  # leaves or enters a box of 100004 characters (half a minute on a busy
  # machine, past a copy's wait): the click away is made first, and the
  # copy waits until the window has handled it.
  click_box "$window" 4
  answered "after the focus left the long text"
  expect_box 4 37
  expect_box 5 12.587

  # The outputs are ordinary boxes: typed text stays until an input changes.
  type_into 5 typed
  until_ok holds '^Edit: typed$' || fail "text typed into the perfect diameter's box did not stay"
  type_into 1 19.05
  until_ok holds '^Edit: 12.587$' || fail "the next change did not overwrite the typed output"
  close_window
fi

# The start text is written with the comma, so the first results are the
# same as under a point.
if start_window de_DE.UTF-8; then
  expect_box 4 29
  expect_box 5 9,865
  expect_box 1 19,05
  close_window
fi

# The keyboard focus starts in Edit1: keys reach it without a click.
if start_window C.UTF-8; then
  xdotool key End BackSpace
  expect_box 5 9.839  # "19.0"
  close_window
fi

section "the window at 144 dpi"
# Per-monitor aware, the window lays itself out for the density Windows
# gives it: sharp, and 1.5 times as large as at 96 dpi.
at_exit "LC_ALL=C '$wine' reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1"
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
if start_window C.UTF-8; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "client area ${WIDTH}x$HEIGHT (${client_96:-?} at 96 dpi)"
  window_layout >"$work/layout-144"
  echo "$(head -2 "$work/layout-144" | tr '\n' ' ')(at 96 dpi: $(head -2 "$work/layout-96" 2>/dev/null | tr '\n' ' '))"
  differences=$(layout_differences "$work/layout-96" "$work/layout-144")
  [ -z "$differences" ] || fail "the layout at 144 dpi is not the one at 96 scaled by 1.5:"$'\n'"$differences"
  grep -qx "client ${WIDTH}x$HEIGHT" "$work/layout-144" || fail "X and Windows disagree on the client area"
  save_screenshot window-144dpi.png
  BOX_SCALE=150 expect_box 4 29
  BOX_SCALE=150 expect_box 5 9.865
  close_window
fi
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null

# Moved to a monitor of 144 dpi, as Windows tells it: the window takes the
# suggested rectangle (the client area scaled, in the frame at 96 dpi, which
# Wine keeps) and lays itself out as if it had started at 144 dpi. (Without
# the layout at 96 dpi, whose window has already failed, there is no
# rectangle to suggest.)
if [ -s "$work/layout-96" ] && start_window C.UTF-8; then
  read -r outer_width outer_height < <(sed -n 's/^window \([0-9]*\)x\([0-9]*\)$/\1 \2/p' "$work/layout-96")
  read -r client_width client_height < <(sed -n 's/^client \([0-9]*\)x\([0-9]*\)$/\1 \2/p' "$work/layout-96")
  suggested_width=$((outer_width - client_width + (client_width * 144 + 48) / 96))
  suggested_height=$((outer_height - client_height + (client_height * 144 + 48) / 96))
  LC_ALL=C.UTF-8 "$wine" "$core/window-texts.exe" --dpi-changed 144 "$suggested_width" "$suggested_height" \
    TTamselForm Orbisk || fail "could not tell the window of the change to 144 dpi"
  window_layout >"$work/layout-changed"
  differences=$(layout_differences "$work/layout-96" "$work/layout-changed")
  [ -z "$differences" ] || fail "after the change to 144 dpi the layout is not the one at 96 scaled by 1.5:"$'\n'"$differences"
  cmp -s <(sed 1d "$work/layout-144") <(sed 1d "$work/layout-changed") ||
    fail "after the change to 144 dpi the layout differs from a start at 144 dpi"
  save_screenshot window-96dpi-changed-to-144.png
  BOX_SCALE=150 expect_box 4 29
  BOX_SCALE=150 expect_box 5 9.865
  close_window
fi

finish "the window works at 96 and 144 dpi"
