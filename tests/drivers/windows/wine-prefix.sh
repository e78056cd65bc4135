#!/usr/bin/env bash
# Makes Wine's prefix afresh, in BUILD_FOLDER/wineprefix, for the checks that
# run under Wine.
# Usage: tests/drivers/windows/wine-prefix.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
making_prefix=yes wine_session wine-prefix
rm -rf "$WINEPREFIX"
started=$EPOCHREALTIME
LC_ALL=C "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
"$wineserver" -w
finish "$("$wine" --version): prefix made in $(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $started }") s"
