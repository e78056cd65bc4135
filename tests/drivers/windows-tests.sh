#!/usr/bin/env bash
# Orbisk for Windows, cross-built with MinGW-w64 and run under Wine on a
# virtual X server:
#   - the programs and their packages, built as scripts/windows.sh builds them;
#     each program imports only DLLs every Windows has, carries the version
#     record of the project's version and the icon MAINICON at 16 to 256 px;
#     the sources as this build compiles them are clean under clang-tidy;
#   - the core's tests, cross-built, under Wine; the same generated
#     recalculation cases through this machine's build (HOST_CASES) and the
#     Windows build, every trace line the same; the wheel functions' cases
#     (HOST_WHEEL_CASES) likewise;
#   - orbisk-calc.exe: results, a fault, an unreadable text, a comma locale,
#     a non-ASCII argument, a closed pipe, "/?"; every line of
#     tests/calc/forms.txt through this machine's orbisk-calc (HOST_CALC) and
#     orbisk-calc.exe, the same output, errors and exit status byte for byte;
#   - the window end to end, driven with xdotool: centred, the start results,
#     the focus in the first box, typing, the error box, pasting, typing into
#     an output, a comma locale (the start text "19,05"), closing (status 0);
#     at 144 dpi, and told of a change from 96 to 144 dpi, laid out 1.5 times
#     as large; a screenshot of it at each density in BUILD_FOLDER;
#   - the installer, silently for the current user and for all users: files,
#     Start-menu shortcut, uninstaller registered, and nothing left after
#     uninstalling; the zip's contents.
# Wine's prefix is made once per run, in the build folder.
# Usage: tests/drivers/windows-tests.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES HOST_CALC X11_CLOSE_WINDOW X11_SCREENSHOT [COUNT]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: tests/drivers/windows-tests.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES HOST_CALC X11_CLOSE_WINDOW X11_SCREENSHOT [COUNT]"
out=${1:?$usage}
host_cases=${2:?$usage}
host_wheel_cases=${3:?$usage}
host_calc=${4:?$usage}
close_window=${5:?$usage}
screenshot=${6:?$usage}
count=${7:-100000}
mkdir -p "$out"
out=$(cd "$out" && pwd)
toolchain="$src/cmake/x86_64-w64-mingw32.cmake"
version=$(sed -n 's/^set(ORBISK_VERSION \([0-9.]*\))$/\1/p' "$src/cmake/OrbiskVersion.cmake")
wine=/usr/lib/wine/wine64

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# A check of Wine that failed once, made once more: Wine on a busy machine
# now and then hiccups. Passing the second time prints a NOTE (the first
# failure has been shown above it); failing again fails.
second_try() {  # WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "NOTE: $what once, not when tried again" >&2
    return 0
  fi
  fail "$what, twice"
  return 1
}
section() { echo; echo "== $*"; }

section "cross-building the programs, their packages, and the core with its tests"
cmake -S "$src" -B "$out/product" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DORBISK_BUILD_TESTS=OFF -DORBISK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/product" -j2
cmake --build "$out/product" --target windows_packages >/dev/null
cmake -S "$src/tests/core_standalone" -B "$out/core" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out/core" -j2
orbisk="$out/product/src/win32/orbisk.exe"
calc="$out/product/src/calc/orbisk-calc.exe"
zip="$out/product/orbisk-$version-win64.zip"
setup="$out/product/orbisk-$version-win64-setup.exe"

section "the executables"
# Only the system's own DLLs: the C++ runtime, libgcc and winpthread are linked in.
system_dlls='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32)\.dll$'
for exe in "$orbisk" "$calc"; do
  name=$(basename "$exe")
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
  echo "$name imports: $(echo $imports)"
  others=$(grep -viE "$system_dlls" <<<"$imports" || true)
  [ -z "$others" ] || fail "$name imports DLLs that Windows does not have: $others"

  # The version record: fixed file and product versions, and the texts.
  IFS=. read -r major minor patch tweak <<<"$version"
  le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
  fixed="bd04effe00000100$(le16 "$minor")$(le16 "$major")$(le16 "$tweak")$(le16 "$patch")"
  fixed="$fixed$(le16 "$minor")$(le16 "$major")$(le16 "$tweak")$(le16 "$patch")"
  record=$(wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n')
  grep -q "$fixed" <<<"$record" || fail "$name: the version record does not say $version"
  texts=$(wrestool -x --raw --type=16 "$exe" | tr -d '\0')
  for key in FileVersion ProductVersion; do
    grep -aq "$key$version" <<<"$texts" || fail "$name: $key is not $version"
  done
  # The icon: every size from 16 to 256 pixels.
  wrestool -x --type=14 --name=MAINICON "$exe" >"$out/$name.ico" 2>/dev/null || true
  sizes=$(icotool -l "$out/$name.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "$name: icon MAINICON has sizes '$sizes'"
  echo "$name: version $version, icon $sizes, $(stat -c %s "$exe") bytes"
done
# The window asks for the monitor's density through functions that Windows
# before 10 (1607) lacks, looked up at run time so that it still starts there.
late=$(x86_64-w64-mingw32-objdump -p "$orbisk" | grep -owE 'GetDpiForWindow|AdjustWindowRectExForDpi' || true)
[ -z "$late" ] || fail "orbisk.exe imports $(echo $late), which older Windows lacks"

section "clang-tidy on the sources as the Windows build compiles them"
"$src/tests/drivers/clang-tidy.sh" "$out/product" || fail "clang-tidy finds faults in the Windows build's sources"

section "Wine"
work="$out/session"
rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
app_pid=""
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# shellcheck source=../../tools/x11/session.sh
source "$src/tools/x11/session.sh"
xvfb_start "$work" || { echo "FAIL: no virtual X server"; exit 1; }
xvfb_pid=$XVFB_PID
rm -rf "$WINEPREFIX"
started=$EPOCHREALTIME
LC_ALL=C "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
/usr/lib/wine/wineserver -w
echo "$("$wine" --version): prefix made in $(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $started }") s"

section "the core's tests"
(cd "$out/core" && LC_ALL=C "$wine" ./core_tests.exe --gtest_brief=1) || fail "the core's tests fail on Windows"

section "the recalculation traces, Windows against $(uname -m) Linux"
"$host_cases" generate "$count" 7 >"$out/cases.txt"
"$host_cases" run "$out/cases.txt" >"$out/linux.txt"
LC_ALL=C "$wine" "$out/core/orbisk_cases.exe" run "$out/cases.txt" >"$out/windows.txt"
if cmp -s "$out/linux.txt" "$out/windows.txt"; then
  echo "Windows and Linux agree on $(wc -l <"$out/cases.txt") cases"
else
  fail "the Windows build computes differently; first differing cases:"
  diff <(paste "$out/cases.txt" "$out/linux.txt") <(paste "$out/cases.txt" "$out/windows.txt") | head -20
fi

section "the wheel functions' traces, Windows against $(uname -m) Linux"
"$host_wheel_cases" generate "$count" 7 >"$out/wheel-cases.txt"
"$host_wheel_cases" run "$out/wheel-cases.txt" >"$out/wheel-linux.txt"
LC_ALL=C "$wine" "$out/core/orbisk_wheel_cases.exe" run "$out/wheel-cases.txt" >"$out/wheel-windows.txt"
if cmp -s "$out/wheel-linux.txt" "$out/wheel-windows.txt"; then
  echo "Windows and Linux agree on $(wc -l <"$out/wheel-cases.txt") wheel cases"
else
  fail "the Windows build's wheel functions compute differently; first differing cases:"
  diff <(paste "$out/wheel-cases.txt" "$out/wheel-linux.txt") \
    <(paste "$out/wheel-cases.txt" "$out/wheel-windows.txt") | head -20
fi

section "orbisk-calc.exe"
# STATUS STDOUT STDERR LOCALE ARGUMENTS...
expect_calc() {
  local status=$1 stdout=$2 stderr=$3 locale=$4 got=0
  shift 4
  LC_ALL=$locale "$wine" "$calc" "$@" >"$work/out" 2>"$work/err" || got=$?
  if [ "$got" != "$status" ] || [ "$(cat "$work/out")" != "$stdout" ] || [ "$(cat "$work/err")" != "$stderr" ]; then
    fail "orbisk-calc $* under $locale: status $got, output '$(cat "$work/out")', errors '$(cat "$work/err")'"
  fi
}
expect_calc 0 $'29\n9.865' "" C.UTF-8 19.05 56 10
expect_calc 0 $'28\n9.878' "" C.UTF-8 19.05 54 10
expect_calc 0 $'37\n12.587' "" C.UTF-8 19.05 56 12.7
expect_calc 0 $'62\n51.667' "" C.UTF-8 10 12 52.5
expect_calc 0 $'-30\n10.205' "" C.UTF-8 19.05 -56 10
expect_calc 1 "" "orbisk-calc: Floating point division by zero." C.UTF-8 19.05 0 10
expect_calc 1 "" "orbisk-calc: Floating point overflow." C.UTF-8 19.05 56 1e308
expect_calc 2 "" 'orbisk-calc: teeth: "abc" is not a number' C.UTF-8 19.05 abc 10
expect_calc 2 "" 'orbisk-calc: work diameter: "1ö" is not a number' C.UTF-8 19.05 56 1ö
expect_calc 0 $'29\n9,865' "" de_DE.UTF-8 19,05 56 10
expect_calc 2 "" "orbisk-calc: wheel diameter: \"19.05\" is not a number; the decimal separator here is ','" \
  de_DE.UTF-8 19.05 56 10
expect_calc 0 "orbisk-calc $version" "" C.UTF-8 --version
# "/?" asks for the help, as --help does.
help=$(LC_ALL=C.UTF-8 "$wine" "$calc" --help) || true
grep -q "orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER" <<<"$help" || fail "orbisk-calc --help shows: $help"
expect_calc 0 "$help" "" C.UTF-8 '/?'
# A separator of three characters, as Windows allows, set in the registry.
LC_ALL=C.UTF-8 "$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /d '<·>' /f >/dev/null
expect_calc 0 $'29\n9<·>865' "" C.UTF-8 19'<·>'05 56 10
LC_ALL=C "$wine" reg delete 'HKCU\Control Panel\International' /v sDecimal /f >/dev/null
# A reader that stops early ends the output quietly, with status 1.
{
  status=0
  LC_ALL=C "$wine" "$calc" --table 0 1000000 19.05 56 2>"$work/err" || status=$?
  echo "$status" >"$work/status"
} | head -1 >"$work/out"
status=$(cat "$work/status")
[ "$status" = 1 ] && [ ! -s "$work/err" ] && [ "$(cat "$work/out")" = $'1\t0.340' ] ||
  fail "closed pipe: status $status, errors '$(cat "$work/err")', first line '$(cat "$work/out")'"

section "orbisk-calc.exe against $(uname -m) Linux, every form"
# Each line of the list: the arguments as a shell splits them (xargs reads
# the quotes and expands nothing), after an optional LC_ALL=LOCALE. A pipe
# gets "\n" line ends from both programs, so the bytes are compared as they
# come. A difference shows the exit statuses and, for each stream, 20 lines
# of both sides from a little before where they first part, with tabs,
# carriage returns and line ends made visible.
forms="$src/tests/calc/forms.txt"
show_stream() {  # STREAM NAME
  local from lines
  # cmp fails when the streams differ; that is what is being shown here.
  from=$({ cmp "$work/linux.$1" "$work/windows.$1" 2>&1 || true; } | sed -n 's/.* line \([0-9]*\)$/\1/p')
  [ -n "$from" ] && echo "  the standard $2 first differs on line $from"
  from=$((${from:-1} > 3 ? ${from:-1} - 3 : 1))
  for side in linux windows; do
    lines=$(wc -l <"$work/$side.$1")
    echo "  ${side^}, standard $2 ($lines lines$([ "$from" = 1 ] || echo ", from line $from")):"
    { tail -n "+$from" "$work/$side.$1" || true; } | head -20 | sed -n 'l 0' | sed 's/^/    /'
  done
}
# Runs the Windows program on the form (locale, words) and compares its
# exit status and streams with Linux's.
windows_agrees() {
  windows_status=0
  LC_ALL=$locale "$wine" "$calc" "${words[@]}" </dev/null >"$work/windows.out" 2>"$work/windows.err" ||
    windows_status=$?
  [ "$linux_status" = "$windows_status" ] && cmp -s "$work/linux.out" "$work/windows.out" &&
    cmp -s "$work/linux.err" "$work/windows.err"
}
compared=0
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '' | '#'*) continue ;; esac
  if ! xargs printf '%s\0' <<<"$line" >"$work/words"; then
    fail "forms.txt: the line '$line' does not split into arguments"
    continue
  fi
  mapfile -d '' words <"$work/words"
  locale=C.UTF-8
  if [[ ${words[0]-} == LC_ALL=* ]]; then
    locale=${words[0]#LC_ALL=}
    words=("${words[@]:1}")
  fi
  linux_status=0
  LC_ALL=$locale "$host_calc" "${words[@]}" </dev/null >"$work/linux.out" 2>"$work/linux.err" || linux_status=$?
  compared=$((compared + 1))
  if ! windows_agrees; then
    {
      echo "orbisk-calc $line: Windows differs from Linux"
      echo "  exit status: Linux $linux_status, Windows $windows_status"
      show_stream out output
      show_stream err error
    } >&2
    second_try "orbisk-calc $line: Windows differs from Linux" windows_agrees || true
  fi
done <"$forms"
[ "$compared" -gt 0 ] || fail "no invocations in $forms"
echo "orbisk-calc.exe and $(uname -m) Linux compared on $compared invocations"

section "the window"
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
  LC_ALL=C.UTF-8 "$wine" "$out/core/window-texts.exe" "$@" 2>/dev/null | tr -d '\r' || true
}
holds() {  # PATTERN
  window_texts TTamselForm Orbisk | grep -q "$1"
}
# The window's outer and client sizes and its controls' places.
window_layout() {
  LC_ALL=C.UTF-8 "$wine" "$out/core/window-texts.exe" --layout TTamselForm Orbisk 2>/dev/null | tr -d '\r' || true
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
# Saves a screenshot of the window into the build folder.
save_screenshot() {  # NAME
  "$screenshot" "$out/$1" "$window" 2>/dev/null || fail "no screenshot $1"
  echo "screenshot $out/$1: $(file -b "$out/$1" | cut -d, -f2 | tr -d ' ')"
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
  "$close_window" "$window"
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
  LC_ALL=C.UTF-8 "$wine" "$out/core/window-texts.exe" --dpi-changed 144 "$suggested_width" "$suggested_height" \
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

section "the packages"
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected="orbisk-$version-win64/ orbisk-$version-win64/README.txt orbisk-$version-win64/orbisk-calc.exe orbisk-$version-win64/orbisk.exe "
[ "$listing" = "$expected" ] || [ "$listing" = "${expected#orbisk-$version-win64/ }" ] || fail "the zip holds: $listing"

drive_c="$WINEPREFIX/drive_c"
user_dir="$drive_c/users/$(whoami)"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbisk'
# MODE HIVE FOLDER START_MENU
check_install() {
  local mode=$1 hive=$2 folder=$3 start_menu=$4 status=0
  LC_ALL=C "$wine" "$setup" /S "/$mode" || status=$?
  [ "$status" = 0 ] || fail "$mode: the installer ended with status $status"
  for file in orbisk.exe orbisk-calc.exe README.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$mode: no $file in $folder"
  done
  [ -f "$start_menu/Orbisk.lnk" ] || fail "$mode: no Start-menu shortcut in $start_menu"
  "$wine" reg query "$hive\\$uninstall_key" /v UninstallString >"$work/reg" 2>&1 ||
    fail "$mode: no uninstaller registered under $hive"
  grep -q "uninstall.exe" "$work/reg" || fail "$mode: registered uninstaller: $(cat "$work/reg")"
  [ "$(LC_ALL=C "$wine" "$folder/orbisk-calc.exe" 19.05 56 10 | tr '\n' ' ')" = "29 9.865 " ] ||
    fail "$mode: the installed orbisk-calc does not run"

  # The uninstaller runs a copy of itself and returns at once: wait for it.
  LC_ALL=C "$wine" "$folder/uninstall.exe" /S || true
  gone() { [ ! -e "$folder" ]; }
  until_ok gone || true
  [ ! -e "$folder" ] || fail "$mode: left behind: $(find "$folder" | tr '\n' ' ')"
  [ ! -e "$start_menu/Orbisk.lnk" ] || fail "$mode: the Start-menu shortcut is left behind"
  if "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1; then
    fail "$mode: the uninstaller is still registered"
  fi
  echo "$mode: installed into $folder, registered under $hive, uninstalled without a trace"
}
check_install CurrentUser HKCU "$user_dir/AppData/Local/Programs/Orbisk" \
  "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
check_install AllUsers HKLM "$drive_c/Program Files/Orbisk" \
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"

echo
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "Windows: all checks passed ($(stat -c %s "$orbisk") + $(stat -c %s "$calc") bytes unstripped;" \
  "packages $(stat -c %s "$zip") and $(stat -c %s "$setup") bytes)"
