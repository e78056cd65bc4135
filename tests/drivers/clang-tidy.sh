#!/usr/bin/env bash
# Runs clang-tidy, with the checks in .clang-tidy, over every source file of
# the project that the build in $1 compiles; fails on any finding. For a
# MinGW-w64 build (the Windows sources), clang is shown where the cross
# compiler's C++ headers are.
set -uo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files 'src/*.cpp' | while read -r file; do
  grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"
done)
extra=()
compiler=$(grep -o '"command": "[^ ]*' "$build/compile_commands.json" | head -1 | sed 's/.*"//')
if [[ "$compiler" == *mingw32* ]]; then
  while read -r dir; do extra+=("--extra-arg=-isystem$dir"); done < <(
    echo | "$compiler" -xc++ -E -v - 2>&1 | sed -n '/^#include <...>/,/^End/p' | grep '/c++')
fi
clang-tidy -p "$build" --quiet "${extra[@]}" "${files[@]}" 2> >(grep -v 'warnings generated' >&2)
