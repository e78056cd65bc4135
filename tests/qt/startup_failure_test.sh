#!/usr/bin/env bash
# With no display to open, orbisk says why in one line on standard error and
# exits with status 1: no abort, no core dump. The line names the platform's
# own reason also when Qt's logging is switched on, which adds debug lines
# before it.
# Usage: startup_failure_test.sh ORBISK
set -uo pipefail
orbisk=$1
failures=0

check() {  # NAME EXPECTED_CAUSE ENV...
  local name=$1 cause=$2
  shift 2
  local err status
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$orbisk" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] ||
     [[ "$err" != "orbisk: cannot open the window: $cause"* ]]; then
    echo "FAIL ($name): status $status, standard error:"
    printf '%s\n' "$err"
    failures=$((failures + 1))
  else
    echo "ok ($name): $err"
  fi
}

for logging in "" QT_DEBUG_PLUGINS=1 "QT_LOGGING_RULES=*.debug=true"; do
  extra=()
  [ -z "$logging" ] || extra=("$logging")
  check "no display at all ${logging}" \
    "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" "${extra[@]}"
  check "a display nobody serves ${logging}" \
    "could not connect to display :1789" DISPLAY=:1789 "${extra[@]}"
  check "an unknown platform ${logging}" \
    "Could not find the Qt platform plugin \"nowhere\"" QT_QPA_PLATFORM=nowhere "${extra[@]}"
done
[ "$failures" -eq 0 ]
