#!/usr/bin/env bash
# The packages: the zip's contents, and the installer under Wine, silently
# for the current user and for all users: files, Start-menu shortcuts (the
# calculator's and the planner's),
# uninstaller registered, the installed orbisk-calc runs, and nothing left
# after uninstalling.
# Usage: tests/drivers/windows/installer.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_build
wine_session installer
section "the zip"
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected="orbisk-$version-win64/ orbisk-$version-win64/OrbiskPlanner.exe orbisk-$version-win64/README.txt orbisk-$version-win64/orbisk-calc.exe orbisk-$version-win64/orbisk.exe "
[ "$listing" = "$expected" ] || [ "$listing" = "${expected#orbisk-$version-win64/ }" ] || fail "the zip holds: $listing"
echo "the zip holds: $listing"

section "the installer"
drive_c="$WINEPREFIX/drive_c"
user_dir="$drive_c/users/$(whoami)"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbisk'
# MODE HIVE FOLDER START_MENU
check_install() {
  local mode=$1 hive=$2 folder=$3 start_menu=$4 status=0
  LC_ALL=C "$wine" "$setup" /S "/$mode" || status=$?
  [ "$status" = 0 ] || fail "$mode: the installer ended with status $status"
  for file in orbisk.exe OrbiskPlanner.exe orbisk-calc.exe README.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$mode: no $file in $folder"
  done
  [ -f "$start_menu/Orbisk.lnk" ] || fail "$mode: no Start-menu shortcut in $start_menu"
  [ -f "$start_menu/Orbisk Planner.lnk" ] || fail "$mode: no Start-menu shortcut to the planner in $start_menu"
  tr -d '\0' <"$start_menu/Orbisk Planner.lnk" 2>/dev/null | grep -aq "OrbiskPlanner.exe" ||
    fail "$mode: the planner's shortcut does not point at OrbiskPlanner.exe"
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
  [ ! -e "$start_menu/Orbisk Planner.lnk" ] || fail "$mode: the planner's Start-menu shortcut is left behind"
  if "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1; then
    fail "$mode: the uninstaller is still registered"
  fi
  echo "$mode: installed into $folder, registered under $hive, uninstalled without a trace"
}
check_install CurrentUser HKCU "$user_dir/AppData/Local/Programs/Orbisk" \
  "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
check_install AllUsers HKLM "$drive_c/Program Files/Orbisk" \
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"

finish "the zip holds the programs; the installer installs them with a shortcut to each window and uninstalls them, for the user and for all users"
