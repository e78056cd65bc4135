#!/usr/bin/env bash
# The same generated cases through this machine's build (HOST_CASES,
# HOST_WHEEL_CASES) and the Windows build under Wine: every trace line of
# the recalculation and of the wheel functions the same
# (tests/drivers/compare-traces.sh; a difference is shown, and the Windows
# build run once more before it fails).
# Usage: tests/drivers/windows/traces.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES [COUNT]
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
usage="usage: tests/drivers/windows/traces.sh BUILD_FOLDER HOST_CASES HOST_WHEEL_CASES [COUNT]"
host_cases=${2:?$usage}
host_wheel_cases=${3:?$usage}
count=${4:-100000}
need_build
wine_session traces
compare=("$src/tests/drivers/compare-traces.sh" --second-try)
section "the recalculation traces, Windows against $(uname -m) Linux"
"${compare[@]}" cases "$work" "$count" "$host_cases" Windows env LC_ALL=C "$wine" "$core/orbisk_cases.exe" ||
  fail "the Windows build computes differently"
section "the wheel functions' traces, Windows against $(uname -m) Linux"
"${compare[@]}" wheel-cases "$work" "$count" "$host_wheel_cases" Windows \
  env LC_ALL=C "$wine" "$core/orbisk_wheel_cases.exe" || fail "the Windows build's wheel functions compute differently"
finish "Windows and Linux give the same traces"
