# shellcheck shell=bash disable=SC2034
# Shell functions shared by the Windows tests (one script per check, in this
# folder; ctest runs each as windows.NAME). Sourced with the build folder as
# the first argument of the script:
#   build.sh        cross-builds the programs, their packages, and the core
#                   with its tests, into BUILD_FOLDER (fixture windows-build)
#   wine-prefix.sh  makes Wine's prefix in BUILD_FOLDER/wineprefix, once per
#                   run (fixture windows-wine)
# and the checks over them, each in BUILD_FOLDER/NAME. The checks that run
# Wine share the prefix, so they run one at a time, each with its own virtual
# X server and its own wineserver, ended when it ends.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
out=${1:?the Windows build folder first}
mkdir -p "$out"
out=$(cd "$out" && pwd)
toolchain="$src/cmake/x86_64-w64-mingw32.cmake"
version=$(sed -n 's/^set(ORBISK_VERSION \([0-9.]*\))$/\1/p' "$src/cmake/OrbiskVersion.cmake")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
orbisk="$out/product/src/win32/orbisk.exe"
planner="$out/product/src/win32/planner/OrbiskPlanner.exe"
calc="$out/product/src/calc/orbisk-calc.exe"
zip="$out/product/orbisk-$version-win64.zip"
setup="$out/product/orbisk-$version-win64-setup.exe"
core="$out/core"
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../../../tools/x11/session.sh
source "$src/tools/x11/session.sh"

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
# Ends the check: status 1 after any failure, else prints SUMMARY.
finish() {  # SUMMARY
  echo
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}

# Commands run when the check ends, however it ends, the last added first.
on_exit=()
at_exit() { on_exit=("$*" "${on_exit[@]}"); }
run_at_exit() {
  local step
  for step in "${on_exit[@]}"; do eval "$step" || true; done
}
trap run_at_exit EXIT

# The check's own folder, emptied: sets work.
job_folder() {  # NAME
  work="$out/$1"
  rm -rf "$work"
  mkdir -p "$work"
}

# Stops when the cross-build is missing (windows.build makes it).
need_build() {
  local file
  for file in "$orbisk" "$planner" "$calc" "$zip" "$setup" "$core/core_tests.exe"; do
    [ -f "$file" ] || { echo "FAIL: no $file: the test windows.build makes it" >&2; exit 1; }
  done
}

# Ends the prefix's wineserver and every Windows program still running.
end_wine() { "$wineserver" -k 2>/dev/null || true; timeout 60 "$wineserver" -w 2>/dev/null || true; }

# Starts the check's session of Wine: a virtual X server of its own (DISPLAY
# set), and Wine's prefix (made by windows.wine-prefix). A wineserver left
# over from a check that was killed, still bound to that check's X server, is
# ended first; this check's is ended with the check, and the X server after
# it.
wine_session() {  # NAME
  job_folder "$1"
  end_wine
  xvfb_start "$work" || { echo "FAIL: no virtual X server" >&2; exit 1; }
  at_exit "kill $XVFB_PID 2>/dev/null"
  at_exit end_wine
  [ "${making_prefix:-}" = yes ] || [ -f "$WINEPREFIX/system.reg" ] ||
    { echo "FAIL: no Wine prefix in $WINEPREFIX: the test windows.wine-prefix makes it" >&2; exit 1; }
}
