#!/usr/bin/env bash
# orbisk-calc.exe under Wine: results, faults, an unreadable text, a
# non-ASCII argument, a comma locale, --version, --help and "/?", a decimal
# separator of three characters from the regional settings, and a reader
# that closes the pipe early.
# Usage: tests/drivers/windows/calc.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_build
wine_session calc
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
# A separator of three characters, as Windows allows, set in the registry
# (and taken out again however the check ends).
at_exit "LC_ALL=C '$wine' reg delete 'HKCU\\Control Panel\\International' /v sDecimal /f >/dev/null 2>&1"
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
finish "orbisk-calc.exe answers, refuses and writes as it should"
