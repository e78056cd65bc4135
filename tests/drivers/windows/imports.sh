#!/usr/bin/env bash
# Each program imports only DLLs that every Windows has, and none of the
# functions that Windows before 10 (1607) lacks; carries the version record
# of the project's version; and holds the icon MAINICON at 16 to 256 px.
# Usage: tests/drivers/windows/imports.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_build
job_folder imports
# Only the system's own DLLs: the C++ runtime, libgcc and winpthread are linked in.
# The planner also asks for files (comdlg32, loaded when it first does) and
# frees what the shell hands it (ole32).
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|msvcrt|advapi32|shell32|ole32)\.dll$'
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
IFS=. read -r major minor patch tweak <<<"$version"
for exe in "$orbisk" "$planner" "$calc"; do
  name=$(basename "$exe")
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
  echo "$name imports: $(echo $imports)"
  others=$(grep -viE "$system_dlls" <<<"$imports" || true)
  [ -z "$others" ] || fail "$name imports DLLs that Windows does not have: $others"

  # The version record: fixed file and product versions, and the texts.
  fixed="bd04effe00000100$(le16 "$minor")$(le16 "$major")$(le16 "$tweak")$(le16 "$patch")"
  fixed="$fixed$(le16 "$minor")$(le16 "$major")$(le16 "$tweak")$(le16 "$patch")"
  record=$(wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n')
  grep -q "$fixed" <<<"$record" || fail "$name: the version record does not say $version"
  texts=$(wrestool -x --raw --type=16 "$exe" | tr -d '\0')
  for key in FileVersion ProductVersion; do
    grep -aq "$key$version" <<<"$texts" || fail "$name: $key is not $version"
  done
  # The icon: every size from 16 to 256 pixels.
  wrestool -x --type=14 --name=MAINICON "$exe" >"$work/$name.ico" 2>/dev/null || true
  sizes=$(icotool -l "$work/$name.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "$name: icon MAINICON has sizes '$sizes'"
  echo "$name: version $version, icon $sizes, $(stat -c %s "$exe") bytes"
done
# The window asks for the monitor's density through functions that Windows
# before 10 (1607) lacks, looked up at run time so that it still starts there.
for exe in "$orbisk" "$planner"; do
  late=$(x86_64-w64-mingw32-objdump -p "$exe" | grep -owE 'GetDpiForWindow|AdjustWindowRectExForDpi' || true)
  [ -z "$late" ] || fail "$(basename "$exe") imports $(echo $late), which older Windows lacks"
done
finish "the programs import only Windows' own DLLs and carry version $version and the icon"
