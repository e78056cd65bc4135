#!/usr/bin/env bash
# Installs, with apt-get, whatever Debian packages the build and the tests need
# and this machine lacks, and the locales the tests read numbers under.
# Usage: scripts/install-deps.sh [build|headless|package|windows|web|test]
# (headless adds to build a virtual X server and the tools that drive the
# window on it; package adds the Debian packaging tools; windows is what the
# Windows cross build needs; web is what the page's build and tests need,
# scripts/web.sh; test adds the rest)
set -euo pipefail

what=${1:-test}
case "$what" in
  build|headless|package|windows|web|test) ;;
  *) echo "usage: scripts/install-deps.sh [build|headless|package|windows|web|test]" >&2; exit 2 ;;
esac
# gettext: the catalogs of po/, checked and compiled into the core by msgfmt;
# nodejs and node-jsdom: the page's own texts gathered into them.
packages=(cmake g++ pkgconf nlohmann-json3-dev gettext nodejs node-jsdom qt6-base-dev libgl-dev libx11-dev librsvg2-bin)
# The Windows programs and their packages: MinGW-w64, the icon tools, NSIS.
windows=(cmake nlohmann-json3-dev gettext librsvg2-bin g++-mingw-w64-x86-64-posix mingw-w64-tools icoutils nsis)
# The page: emscripten (whose tools need node's acorn), jsdom (in which
# the build opens the page for its start answers, and the tests of the
# planner's scripts run) and terser (which writes the page's script small),
# node for the WebAssembly case runner and the test driver, Chromium to
# drive, and the icon tools; npm unless the installed node brings its own.
web=(cmake g++ nlohmann-json3-dev gettext emscripten node-acorn node-jsdom node-terser nodejs chromium librsvg2-bin pngquant)
command -v npm >/dev/null || web+=(npm)
if [ "$what" = windows ]; then
  packages=("${windows[@]}")
fi
if [ "$what" = web ]; then
  packages=("${web[@]}")
fi
if [ "$what" = headless ] || [ "$what" = test ]; then
  packages+=(xvfb xdotool xclip)
fi
if [ "$what" = package ] || [ "$what" = test ]; then
  packages+=(dpkg-dev file)
fi
if [ "$what" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev locales x11-utils lintian appstream desktop-file-utils)
  # The model of the calculation (MPFR), the sanitizer and fuzzing builds (clang),
  # and the aarch64 cross build run under qemu.
  packages+=(libmpfr-dev clang libclang-rt-14-dev g++-aarch64-linux-gnu qemu-user googletest)
  # The Windows build, run under Wine, and clang-tidy over the sources of both.
  packages+=("${windows[@]}" wine64 clang-tidy)
  packages+=("${web[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A locale whose decimal separator is ",", for the tests.
if [ "$what" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
