#!/usr/bin/env bash
# The planning window under Wine, driven with keys alone on a virtual X
# server, at 96 and at 144 dpi: the focus in its first box; a work diameter
# typed; the work's unit switched, the setup keeping "0.8 mm pitch" and the
# share of the pitch the same; a text that does not read, its message beside
# its box; a wheel saved (into %APPDATA%\Orbisk\wheels.json) and undone with
# Ctrl+Z; the answer copied with Ctrl+C; closed (status 0) and started again
# with the inputs as they were left. A wheels file imported with Ctrl+O and
# exported with Ctrl+S, through the file dialogs. Then the file faults: a
# damaged wheels file and one of a later version are kept aside, the window
# says why, the list starts empty, and the next save writes a new file; a
# folder that cannot be written is said at start and a save taken back. A
# screenshot at each density goes into BUILD_FOLDER/planner. What to do
# heads the answer. An unmarked wheel identified: its readings at 30° among
# the entries until its teeth are said to be straight. Under a German
# locale the window speaks German and ends a short session on the same
# numbers as in English. On a screen of 1024x768 the window whole, nothing
# scrolled; on a smaller one, the window within the screen, scrolled to the
# control the keys take the focus to. The rows, the ranking and the
# unmarked wheel are pages in tabs, switched with Ctrl+Tab and
# Ctrl+Shift+Tab, the controls of the page shown only.
# Usage: tests/drivers/windows/planner.sh BUILD_FOLDER X11_CLOSE_WINDOW X11_SCREENSHOT
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
usage="usage: tests/drivers/windows/planner.sh BUILD_FOLDER X11_CLOSE_WINDOW X11_SCREENSHOT"
close_tool=${2:?$usage}
screenshot=${3:?$usage}
need_build
# The window is about 1000x720 pixels at 96 dpi and half as large again at
# 144: a screen that holds it whole.
XVFB_SCREEN=2048x1536x24 wine_session planner
app_pid=""
at_exit '[ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null'
keeping="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Orbisk"
caption="Orbisk Planner"
app_locale=C.UTF-8  # the locale Wine hands the window, and the user's language with it

# The controls (planner_ids.h) as the test reads them.
box_form=1000 box_value=1002 box_teeth=1003 box_angle=1004 box_unit=1006 box_nominal=1007 box_from=1012
box_to=1013 box_lie=1017
problem_nominal=1207 verdict=1300 action=1317 rows_list=1309 identify_list=1401 share=1301 setup=1304 wheels_list=1509 wheels_status=1513 keep_status=1514
ranking_empty=1517 ranking_list=1516

windows() { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true; }
count_windows() { [ "$(windows | wc -l)" -eq "$1" ]; }
# What the window shows: "ID CLASS: TEXT" a line, the focus first, a list
# box's items under it (window-texts --controls).
controls() {
  LC_ALL=C.UTF-8 timeout 120 "$wine" "$core/window-texts.exe" --controls '#32770' "$caption" 2>/dev/null |
    tr -d '\r' || true
}
# The text of the control ID (of CLASS, where ids are shared with a combo
# box's own edit box).
shown() {  # ID [CLASS]
  controls | sed -n "s/^$1 ${2:-[A-Za-z0-9]*}: //p" | head -1
}
shows() {  # ID CLASS PATTERN
  controls | grep -q "^$1 $2: $3"
}
# The control says nothing: it shows no text, or is not shown.
says_nothing() {  # ID
  ! controls | grep -q "^$1 [A-Za-z0-9]*: ."
}
# Waits, for up to 60 s (each look is a Wine program of its own), until
# the control shows what matches PATTERN.
comes_to_show() {  # ID CLASS PATTERN
  until_ok_within 60 shows "$@"
}
items() {
  controls | sed -n "/^$wheels_list ListBox:/,/^[0-9]/p" | sed -n 's/^  item: //p'
}
# A list view's rows, "CELL | CELL" a line: the unmarked wheel's entries,
# the tracking diameters.
rows_of() {  # ID
  controls | sed -n "/^$1 SysListView32:/,/^[0-9]/p" | sed -n 's/^  row: //p'
}
entries() { rows_of "$identify_list"; }
# The page shown in the tabs, by the list only it shows: rows, ranking or
# unmarked.
page_shown() {
  local listed
  listed=$(controls | sed -n 's/^\([0-9]*\) SysListView32:.*/\1/p' | tr '\n' ' ')
  case "$listed" in
    "$rows_list ") echo rows ;;
    "$ranking_list ") echo ranking ;;
    "$identify_list ") echo unmarked ;;
    *) echo "lists $listed" ;;
  esac
}
shows_page() { [ "$(page_shown)" = "$1" ]; }
# Switches the tabs with KEYS and waits until PAGE shows.
to_page() {  # PAGE KEYS...
  local page=$1
  shift
  keys "$@"
  until_ok_within 60 shows_page "$page" || fail "$* did not show the $page page (it shows: $(page_shown))"
}
launch_window() {
  local started
  started=$(date +%s%N)
  LC_ALL=$app_locale "$wine" "$planner" 2>"$work/planner.err" &
  app_pid=$!
  window_or_end() { count_windows 1 || ! kill -0 "$app_pid" 2>/dev/null; }
  until_ok_within 60 window_or_end || true
  if count_windows 1; then
    echo "the window came up in $((($(date +%s%N) - started) / 1000000)) ms"
    return 0
  fi
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "the window did not come up: $(tail -5 "$work/planner.err")" >&2
  return 1
}
start_window() {
  launch_window || second_try "the window did not come up" launch_window || return 1
  window=$(windows)
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
}
close_window() {
  "$close_tool" "$window"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after closing the window"
}
save_screenshot() {  # NAME
  "$screenshot" "$work/$1" "$window" 2>/dev/null || fail "no screenshot $1"
  echo "screenshot $work/$1: $(file -b "$work/$1" | cut -d, -f2 | tr -d ' ')"
}
# Keys, as a user presses them: a label's letter with Alt moves the focus to
# its box, whose text is then selected whole, so that typing replaces it.
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 60 "$1"; }

# The scenario at one density.
drive() {  # DPI
  local dpi=$1 first_share second_share
  rm -rf "$keeping"
  start_window || return
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "at $dpi dpi the window's client area is ${WIDTH}x$HEIGHT"
  echo "$WIDTH $HEIGHT" >"$work/size-$dpi"
  comes_to_show "$verdict" Static '.' || fail "$dpi dpi: the verdict line is blank"
  [ "$(controls | sed -n 's/^focus //p')" = "$box_form" ] || fail "$dpi dpi: the focus is not in the first box"

  # The wheel, 0.8 mm of pitch: Home picks the first form (circular
  # pitch), Tab goes to the marking.
  keys Home
  comes_to_show "$box_form" ComboBox 'Circular pitch' || fail "$dpi dpi: Home did not pick the circular pitch"
  keys Tab
  type_text 0.8
  comes_to_show "$box_value" ComboBox '0.8$' || fail "$dpi dpi: the marking did not take 0.8"
  # 12.7 mm, which is 0.5 in exactly.
  keys alt+w
  type_text 12.7
  comes_to_show "$box_nominal" Edit '12.7$' || fail "$dpi dpi: the work diameter did not take 12.7"
  comes_to_show "$setup" Static '0.8 mm pitch.*12.7 mm' || fail "$dpi dpi: the setup shows '$(shown "$setup")'"
  comes_to_show "$action" Static 'Nothing to change\|Turn the blank down to ' ||
    fail "$dpi dpi: what to do reads '$(shown "$action")'"
  echo "$dpi dpi, on 12.7 mm, what to do: $(shown "$action")"
  first_share=$(shown "$share" Static)
  echo "$dpi dpi, on 12.7 mm: $(shown "$setup") / $(shown "$verdict" Static) $first_share"
  [ -n "$first_share" ] || fail "$dpi dpi: no share of the pitch on 12.7 mm"
  # The boxes a straight wheel round the work does not ask for are not
  # shown; a diagonal pattern shows its angle's box, a straight one hides it.
  for hidden in "$box_teeth" "$box_angle" "$box_from" "$box_to"; do
    ! controls | grep -q "^$hidden Edit:" || fail "$dpi dpi: box $hidden shows for a straight wheel round the work"
  done
  keys alt+p Down
  comes_to_show "$box_angle" Edit '30$' || fail "$dpi dpi: a diagonal pattern shows no angle of 30°"
  keys alt+p Home
  angle_hidden() { ! controls | grep -q "^$box_angle Edit:"; }
  until_ok_within 60 angle_hidden || fail "$dpi dpi: the angle's box still shows for a straight pattern"

  # The unit switched: the same wheel, the work carried to inches, 0.5000.
  keys alt+u i
  comes_to_show "$box_unit" ComboBox 'in$' || fail "$dpi dpi: the unit did not switch to in"
  comes_to_show "$setup" Static '0.8 mm pitch.*0.5000* in' || fail "$dpi dpi: after the switch the setup shows '$(shown "$setup")'"
  second_share=$(shown "$share" Static)
  echo "$dpi dpi, in inches: $(shown "$setup") / $(shown "$box_nominal" Edit) / $second_share"
  [ "$second_share" = "$first_share" ] || fail "$dpi dpi: the share was '$first_share', in inches '$second_share'"

  # A text that does not read: its message beside its box; the verdict
  # line says what it waits for.
  keys alt+w
  type_text 1x2
  comes_to_show "$problem_nominal" Static '.' || fail "$dpi dpi: no message beside the work diameter for 1x2"
  echo "$dpi dpi, 1x2: beside the box '$(shown "$problem_nominal")', the verdict line '$(shown "$verdict")'"
  [ -n "$(shown "$verdict" Static)" ] || fail "$dpi dpi: the verdict line went blank"
  keys alt+w
  type_text 0.5
  until_ok_within 60 says_nothing "$problem_nominal" || fail "$dpi dpi: the message stayed after 0.5"

  # A wheel saved, kept in the file, and undone.
  keys alt+n
  type_text "Test wheel"
  keys alt+s
  comes_to_hold_item() { items | grep -qx "Test wheel"; }
  until_ok_within 60 comes_to_hold_item || fail "$dpi dpi: the saved wheel is not in the list"
  grep -q '"Test wheel"' "$keeping/wheels.json" 2>/dev/null || fail "$dpi dpi: the saved wheel is not in wheels.json"
  # The window with a wheel saved and ranked on the work, on the ranking's
  # page, the next after the rows'.
  shows_page rows || fail "$dpi dpi: the window starts on the $(page_shown) page, not the rows'"
  to_page ranking ctrl+Tab
  ranked() { says_nothing "$ranking_empty"; }
  until_ok_within 60 ranked || fail "$dpi dpi: the ranking still says '$(shown "$ranking_empty")'"
  rows_of "$ranking_list" | grep -q '^Test wheel |' || fail "$dpi dpi: the ranking reads $(rows_of "$ranking_list" | tr '\n' ';')"
  save_screenshot "planner-${dpi}dpi.png"
  to_page unmarked ctrl+Tab
  save_screenshot "planner-unmarked-${dpi}dpi.png"
  to_page rows ctrl+Tab
  save_screenshot "planner-rows-${dpi}dpi.png"
  to_page unmarked ctrl+shift+Tab
  to_page rows ctrl+Tab
  echo "$dpi dpi: the pages switched by Ctrl+Tab and Ctrl+Shift+Tab"
  keys ctrl+z
  list_empty() { [ -z "$(items)" ]; }
  until_ok_within 60 list_empty || fail "$dpi dpi: Ctrl+Z left the list holding $(items | tr '\n' ' ')"
  ! grep -q '"Test wheel"' "$keeping/wheels.json" 2>/dev/null || fail "$dpi dpi: wheels.json still holds the undone wheel"
  # Ctrl+C in a box with nothing selected copies the answer as text.
  printf '%s' "(nothing copied)" | timeout 5 xclip -selection clipboard >/dev/null 2>&1
  keys alt+n End ctrl+c
  copied() { timeout 2 xclip -o -selection clipboard 2>/dev/null | grep -q "0.8 mm pitch"; }
  until_ok_within 30 copied ||
    fail "$dpi dpi: Ctrl+C copied '$(timeout 2 xclip -o -selection clipboard 2>/dev/null | head -3)'"
  echo "$dpi dpi: Ctrl+C copied $(timeout 2 xclip -o -selection clipboard 2>/dev/null | wc -l) lines of the answer"
  echo "$dpi dpi: saved and undone; wheels.json: $(tr -d '\n' <"$keeping/wheels.json" 2>/dev/null | cut -c1-80)"
  close_window

  # The inputs of the last session, restored.
  [ -s "$keeping/planner.json" ] || fail "$dpi dpi: no planner.json after closing"
  start_window || return
  comes_to_show "$box_nominal" Edit '0.5$' || fail "$dpi dpi: the work diameter came back as '$(shown "$box_nominal" Edit)'"
  comes_to_show "$box_unit" ComboBox 'in$' || fail "$dpi dpi: the unit came back as '$(shown "$box_unit" ComboBox)'"
  close_window
}

section "the planning window at 96 dpi"
drive 96

section "the planning window at 144 dpi"
at_exit "LC_ALL=C '$wine' reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1"
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
drive 144
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
if [ -s "$work/size-96" ] && [ -s "$work/size-144" ]; then
  read -r w96 h96 <"$work/size-96"
  read -r w144 h144 <"$work/size-144"
  # Laid out by Windows for the font at 144 dpi: about 1.5 times as large.
  awk -v a="$w96" -v b="$w144" -v c="$h96" -v d="$h144" \
    'BEGIN { exit !(b >= a * 1.35 && b <= a * 1.65 && d >= c * 1.35 && d <= c * 1.65) }' ||
    fail "at 144 dpi the window is ${w144}x$h144, at 96 ${w96}x$h96: not half as large again"
fi

section "an unmarked wheel identified, its teeth at 30° or straight"
rm -rf "$keeping"
if start_window; then
  # 12 mm across, 41 teeth: a circular pitch of 0.9195 mm straight, which at
  # 30° reads as 0.7963 mm, a 0.8 mm wheel's. The unmarked wheel's page is
  # the last, before the rows' page.
  to_page unmarked ctrl+shift+Tab
  keys alt+e
  type_text 12
  keys alt+c
  type_text 41
  reads_at_30() { entries | grep -q '0\.8 mm pitch at 30°'; }
  until_ok_within 60 reads_at_30 || fail "12 mm, 41 teeth: no 0.8 mm pitch at 30° among $(entries | tr '\n' ';')"
  echo "12 mm, 41 teeth: $(entries | grep -c .) entries, among them '$(entries | grep -m1 '0\.8 mm pitch at 30°')'"
  save_screenshot "planner-identify-96dpi.png"
  # Said to be straight: Home takes the first choice (not said), Down the next.
  keys alt+3 Home Down
  comes_to_show "$box_lie" ComboBox 'No: straight$' || fail "the teeth's lie shows '$(shown "$box_lie" ComboBox)'"
  straight_only() { [ -n "$(entries)" ] && ! entries | grep -q '30°'; }
  until_ok_within 60 straight_only || fail "straight teeth: the entries still read at 30°: $(entries | grep '30°' | tr '\n' ';')"
  echo "straight teeth: $(entries | grep -c .) entries, none at 30°"
  # A growth as a share of the pitch: each row says the growth it assumed,
  # in the fifth of its cells (crests, diameter, difference, blank, growth).
  to_page rows ctrl+Tab
  keys alt+r
  type_text "30 %"
  growth_shown() { rows_of "$rows_list" | awk -F' [|] ' 'NF >= 5 && $5 != "" { found = 1 } END { exit !found }'; }
  until_ok_within 60 growth_shown || fail "a growth of 30 %: the rows read $(rows_of "$rows_list" | head -2 | tr '\n' ';')"
  echo "a growth of 30 %: what to do '$(shown "$action")'; a row '$(rows_of "$rows_list" | head -1)'"
  save_screenshot "planner-growth-96dpi.png"
  close_window
fi

section "a wheels file imported with Ctrl+O and exported with Ctrl+S"
# Through the system's file dialogs, their file names typed.
in_dialog() {  # TITLE KEYS_AND_TEXT
  local dialog
  found() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
  until_ok_within 60 found "$1" || { fail "no dialog '$1'"; return 1; }
  dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  timeout 10 xdotool windowfocus --sync "$dialog" || true
  keys ctrl+a
  type_text "$2"
  keys Return
}
rm -rf "$keeping"
printf '%s' '{"format": "orbisk-wheels", "version": 1, "wheels": [{"name": "Imported", "form": "dp",
  "pattern": "straight", "value": "96", "teeth": "", "angle": "", "tilt": "0", "unit": "in"}]}' \
  >"$WINEPREFIX/drive_c/import.json"
rm -f "$WINEPREFIX/drive_c/exported.json"
if start_window; then
  keys ctrl+o
  in_dialog 'Import wheels' 'C:\import.json'
  imported() { items | grep -qx "Imported"; }
  until_ok_within 60 imported || fail "the imported wheel is not in the list"
  echo "imported: $(shown "$wheels_status")"
  grep -q '"Imported"' "$keeping/wheels.json" 2>/dev/null || fail "the imported wheel is not kept in wheels.json"
  timeout 10 xdotool windowfocus --sync "$window" || true
  keys ctrl+s
  in_dialog 'Export wheels' 'C:\exported.json'
  exported() { grep -q '"Imported"' "$WINEPREFIX/drive_c/exported.json" 2>/dev/null; }
  until_ok_within 60 exported || fail "no exported file holding the wheel"
  echo "exported: $(shown "$wheels_status")"
  close_window
  # Started again, the window reads the wheel back from what it kept.
  if start_window; then
    until_ok_within 60 imported || fail "after a restart the imported wheel is not in the list"
    close_window
  fi
fi

section "the saved wheels' file faults"
fault() {  # WHAT TEXT
  rm -rf "$keeping"
  mkdir -p "$keeping"
  printf '%s' "$2" >"$keeping/wheels.json"
  start_window || return
  comes_to_show "$keep_status" Static '.' || fail "$1: the window does not say why the list starts empty"
  echo "$1: the window says '$(shown "$keep_status")'"
  local aside
  aside=$(find "$keeping" -name 'wheels.json.damaged-*' | head -1)
  [ -n "$aside" ] || fail "$1: the file was not kept aside"
  [ -z "$aside" ] || [ "$(cat "$aside")" = "$2" ] || fail "$1: the file kept aside is not the file as it was"
  [ ! -e "$keeping/wheels.json" ] || fail "$1: wheels.json is still there"
  [ -z "$(items)" ] || fail "$1: the list does not start empty: $(items | tr '\n' ' ')"
  # The next save writes a file of its own, the one kept aside untouched.
  keys alt+n
  type_text "After"
  keys alt+s
  written() { grep -q '"After"' "$keeping/wheels.json" 2>/dev/null; }
  until_ok_within 60 written || fail "$1: the save after it wrote no wheels.json"
  [ -z "$aside" ] || [ "$(cat "$aside")" = "$2" ] || fail "$1: the file kept aside was written over"
  close_window
}
# A folder that cannot be written (a file where the folder would be): said
# at start, and a save is taken back, so that no wheel is claimed saved.
rm -rf "$keeping"
printf 'not a folder' >"$keeping"
if start_window; then
  comes_to_show "$keep_status" Static '.' || fail "no folder: the window does not say the wheels cannot be kept"
  echo "no folder: the window says '$(shown "$keep_status")'"
  keys alt+n
  type_text "Unkept"
  keys alt+s
  taken_back() { shows "$wheels_status" Static '.' && [ -z "$(items)" ]; }
  until_ok_within 60 taken_back || fail "no folder: the list holds $(items | tr '\n' ' ')"
  echo "no folder: after a save the list is empty and says '$(shown "$wheels_status")'"
  close_window
fi
[ "$(cat "$keeping" 2>/dev/null)" = "not a folder" ] || fail "no folder: the file in the folder's place was changed"
rm -f "$keeping"

fault "a damaged file" '{"format": "orbisk-wheels", "version": 1, "wheels": [{"name": '
fault "a file of a later version" '{"format": "orbisk-wheels", "version": 99, "wheels": []}'

section "the planning window in the user's language: German, and the same numbers as in English"
# Wine takes the user's interface language from the locale it is started
# in. The session: circular pitch, a 0.8 mm wheel, on 12.7 mm; the numbers
# of the tracking diameters' rows (crests, diameter, difference, blank,
# share) are the same in both languages, their separator the user's.
label_nominal=1107 save_button=1501
numbers_of_rows() { rows_of "$rows_list" | awk -F' [|] ' '{ print $1, $2, $3, $4, $6 }' | tr ',' '.'; }
short_session() {  # LANGUAGE MARKING WORK WORK_KEY
  rm -rf "$keeping"
  start_window || return
  keys Home Tab
  type_text "$2"
  keys "alt+$4"
  type_text "$3"
  rows_come() { numbers_of_rows | grep -q '^[0-9]'; }
  until_ok_within 60 rows_come || fail "$1: no rows on $3"
  comes_to_show "$setup" Static '.*12[.,]7' || fail "$1: the setup shows '$(shown "$setup")'"
  numbers_of_rows >"$work/rows-$1"
  echo "$1: $(shown "$label_nominal") / $(shown "$save_button") / $(shown "$verdict" Static) / $(rows_of "$rows_list" | head -1)"
}
short_session english 0.8 12.7 w && close_window
app_locale=de_DE.UTF-8 caption="Orbisk Planner"
if short_session german 0,8 12,7 d; then
  shows "$label_nominal" Static 'Werkstück&durchmesser$' || fail "German: the work diameter's label reads '$(shown "$label_nominal")'"
  shows "$save_button" Button '&Speichern$' || fail "German: the save button reads '$(shown "$save_button")'"
  shows "$setup" Static '.*0,8 mm' || fail "German: the setup reads '$(shown "$setup")'"
  save_screenshot "planner-de-96dpi.png"
  close_window
fi
# And at 144 dpi, for its screenshot.
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
if short_session german-144 0,8 12,7 d; then
  save_screenshot "planner-de-144dpi.png"
  close_window
fi
LC_ALL=C "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
app_locale=C.UTF-8 caption="Orbisk Planner"
[ -s "$work/rows-german" ] && cmp -s "$work/rows-english" "$work/rows-german" ||
  fail "the rows' numbers differ: English $(tr '\n' ';' <"$work/rows-english"), German $(tr '\n' ';' <"$work/rows-german" 2>/dev/null)"

# At 96 dpi the window fits a screen of 1024x768: as large as on a large
# screen, no scroll bars. On a smaller screen it takes the screen's work
# area and scrolls; Alt+N takes the focus to the name box of the saved
# wheels, and a wheel saved from there is saved; Ctrl+Tab shows the ranking.
end_wine
kill "$XVFB_PID" 2>/dev/null || true
on_screen() {  # WIDTH HEIGHT
  local width=$1 height=$2
  section "on a screen of ${width}x$height"
  mkdir -p "$work/small-$width"
  if ! XVFB_SCREEN=${width}x${height}x24 xvfb_start "$work/small-$width"; then
    fail "no virtual X server of ${width}x$height"
    return
  fi
  at_exit "kill $XVFB_PID 2>/dev/null"
  rm -rf "$keeping"
  if start_window; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "on ${width}x$height the window's client area is ${WIDTH}x$HEIGHT at $X,$Y"
    [ $((X + WIDTH)) -le "$width" ] && [ $((Y + HEIGHT)) -le "$height" ] ||
      fail "on ${width}x$height the window runs past the screen: ${WIDTH}x$HEIGHT at $X,$Y"
    if [ "$width" -ge 1024 ] && [ -s "$work/size-96" ]; then
      [ "$WIDTH $HEIGHT" = "$(cat "$work/size-96")" ] ||
        fail "on ${width}x$height the client area is ${WIDTH}x$HEIGHT, on a large screen $(cat "$work/size-96"): not whole"
    fi
    keys alt+n
    type_text "Small screen"
    keys alt+s
    saved_small() { items | grep -qx "Small screen"; }
    until_ok_within 60 saved_small || fail "on ${width}x$height: the wheel saved by keys is not in the list"
    to_page ranking ctrl+Tab
    "$screenshot" "$work/planner-${width}x$height.png" 2>/dev/null || fail "no screenshot of the screen of ${width}x$height"
    echo "screenshot $work/planner-${width}x$height.png: the whole screen"
    close_window
  fi
  end_wine
  kill "$XVFB_PID" 2>/dev/null || true
}
on_screen 1024 768
on_screen 800 600

finish "the planning window works by keys at 96 and 144 dpi and keeps its wheels file safe"
