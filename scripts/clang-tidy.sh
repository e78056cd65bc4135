#!/usr/bin/env bash
# Runs clang-tidy, with the checks in .clang-tidy, over every source file of
# the project that the build in $1 compiles; fails on any finding.
set -uo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp')
clang-tidy -p "$build" --quiet "${files[@]}" 2> >(grep -v 'warnings generated' >&2)
