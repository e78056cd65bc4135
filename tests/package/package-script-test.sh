#!/usr/bin/env bash
# scripts/package.sh with its build folder named by an absolute path, run
# from elsewhere: it builds the package there and prints its absolute path.
# The folder is kept between runs, so that later runs only rebuild.
# Usage: package-script-test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
src=$1 build=$2 version=$3
case "$build" in /*) ;; *) echo "FAIL: give the build folder as an absolute path"; exit 1 ;; esac

if ! out=$(cd / && ORBISK_BUILD_DIR="$build" bash "$src/scripts/package.sh" 2>&1); then
  printf '%s\n' "$out" | tail -20
  echo "FAIL: scripts/package.sh failed"
  exit 1
fi
deb=$(printf '%s\n' "$out" | tail -n 1)
case "$deb" in
  "$build"/orbisk_"$version"_*.deb) ;;
  *) printf '%s\n' "$out" | tail -20; echo "FAIL: scripts/package.sh printed: $deb"; exit 1 ;;
esac
[ -f "$deb" ] || { echo "FAIL: no such file: $deb"; exit 1; }
echo "passed: $deb"
