#!/usr/bin/env bash
# Every invocation in tests/calc/forms.txt through this machine's orbisk-calc
# (HOST_CALC) and orbisk-calc.exe under Wine: the same output, errors and
# exit status byte for byte. A difference is shown in full and the Windows
# program run once more before it fails.
# Usage: tests/drivers/windows/calc-forms.sh BUILD_FOLDER HOST_CALC
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
host_calc=${2:?usage: tests/drivers/windows/calc-forms.sh BUILD_FOLDER HOST_CALC}
need_build
wine_session calc-forms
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
finish "orbisk-calc.exe and $(uname -m) Linux agree on $compared invocations"
