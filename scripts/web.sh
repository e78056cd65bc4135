#!/usr/bin/env bash
# Orbisk in the browser: the core compiled to WebAssembly behind one static,
# offline page.
#   scripts/web.sh [build]     installs what is missing, builds the site into
#                              build-web/site/
#   scripts/web.sh serve       builds it and serves it on http://127.0.0.1:8080
#   scripts/web.sh test [HOST_CASES HOST_WHEEL_CASES]
#                              builds it and runs the web tests: the
#                              WebAssembly core against this machine's
#                              (tests/model's orbisk_cases and
#                              orbisk_wheel_cases; built here when not
#                              given), case by case, and the page and its
#                              planning panel in headless Chromium
#   scripts/web.sh dom         builds it and runs the tests of the planner's
#                              scripts over its core in jsdom
#   scripts/web.sh measure     site size, start-up time, recalculation speed,
#                              the saved wheels at the scale of a tool crib
#   scripts/web.sh measure wheels  the saved wheels only
#   scripts/web.sh measure startup the site's size and start-up only
# ORBISK_WEB_BUILD names another build folder than build-web.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${ORBISK_WEB_BUILD:-$src/build-web}")
what=${1:-build}
# Debian's emscripten runs its tools under node and needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

# The packages the page needs: installed by scripts/install-deps.sh web
# for a build; a test only checks that they are there.
install_missing() {
  "$src/scripts/install-deps.sh" web
}
check_installed() {
  local p missing=()
  for p in gettext emscripten node-acorn node-jsdom node-terser nodejs chromium librsvg2-bin pngquant; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing: ${missing[*]}; scripts/install-deps.sh web installs them." >&2
    exit 1
  fi
}

# The test driver from npm, as pinned in web/test/package-lock.json.
install_node_modules() {
  local dir="$out/node"
  mkdir -p "$dir"
  if ! cmp -s "$src/web/test/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules" ]; then
    cp "$src/web/test/package.json" "$src/web/test/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  fi
}

# The page's script and the page, with the start answers of
# $out/start-answers.js.
write_page() {
  {
    cat "$out/wasm/orbisk.js"
    printf "(() => {\n'use strict';\n"
    cat "$out/start-answers.js"
    cat "$out/languages.js"
    cat "$src/web/site/core.js"
    node "$src/web/tools/bundle.mjs" "$src/web/site/panel" panel
    cat "$src/web/site/app.js"
    printf '})();\n'
  } >"$out/page-script.js"
  node "$src/web/tools/minify.mjs" "$out/page-script.js" "$out/page-script.min.js"
  node "$src/web/tools/page.mjs" "$src" "$site" "$out/page-script.min.js"
}

# Builds the page's module (and any further targets named) and puts the
# site together.
build_site() {
  emcmake cmake -S "$src/web" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/wasm" -j2 --target orbisk "$@"
  local site="$out/site"
  rm -rf "$site"
  mkdir -p "$site/icons"
  cp "$src/web/site/manifest.webmanifest" "$site/"
  # The page's one script, at the end of its body: the core's factory, and
  # the page's code (the core's answers to the requests that open the page,
  # web/tools/start-answers.mjs; core.js, its calls into the core; the
  # planner's modules written as one part of the script; and app.js, which
  # fetches and compiles the core's program, orbisk.wasm), which runs in a
  # function of its own. The page carries it, with its style sheet and icon,
  # and their hashes in its policy, so that it shows its first answers
  # without waiting for another file. The start answers are asked of the
  # page built without them, then written in.
  cp "$out/wasm/orbisk.wasm" "$site/"
  # Each catalog's language beside the page, for its readers only: the
  # catalog as the core reads it (LANG.mo, which the page's core does not
  # hold), of the texts the page's core can say (those of src/core and of
  # its binding, web/*.cpp: not orbisk-calc's help nor the windows' own),
  # the page's own texts of it (LANG.json, web/tools/page-texts.mjs)
  # and the manifest with its description in it; the page's script names
  # each language by its own name, the catalog's text of "English".
  local po language
  for po in "$src"/po/*.po; do
    language=$(basename "$po" .po)
    # The build has checked the whole catalog (cmake/CompileCatalogs.cmake).
    msggrep --location='src/core/*/*' --location='src/core/*/*/*' --location='web/*.cpp' "$po" |
      msgfmt -o "$site/$language.mo" -
    node "$src/web/tools/page-texts.mjs" json "$src" "$po" >"$site/$language.json"
    node "$src/web/tools/page-texts.mjs" manifest "$src" "$site/$language.json" >"$site/manifest.$language.webmanifest"
  done
  (cd "$site" && node "$src/web/tools/page-texts.mjs" languages $(cd "$src/po" && ls -- *.po | sed 's/\.po$/.json/')) >"$out/languages.js"
  node "$src/web/tools/start-answers.mjs" "$out/wasm/orbisk.wasm" >"$out/start-answers.js"
  write_page
  node "$src/web/tools/start-answers.mjs" "$out/wasm/orbisk.wasm" "$site" >"$out/start-answers.js"
  write_page
  cp "$src/src/qt/icons/orbisk.svg" "$site/icons/"
  local size
  # The icons a phone puts on its home screen, in a palette of their own
  # of 12 colours without dithering (a sixth of the size; the wheel's flat
  # shades and its few stripes need no more, looked at side by side with the
  # full colours, and dithering's noise would not compress).
  for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$src/src/qt/icons/orbisk.svg" |
      pngquant --strip --speed 1 --nofs 12 - > "$site/icons/orbisk-$size.png"
  done
  # The service worker keeps every file of the site, a language's own files
  # (its catalog, texts and manifest) once its reader has fetched them; its
  # cache is named after their contents, so a new build replaces the old copy.
  local files version list own languages
  files=$(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
  own=$(printf '%s\n' $files | grep -E '^([a-z]{2,3}(_[A-Z]{2})?\.(mo|json)|manifest\.[a-z]{2,3}(_[A-Z]{2})?\.webmanifest)$' || true)
  list=$(printf "'./'"; printf ", '%s'" $(printf '%s\n' $files | grep -vxF "$own"))
  languages=$(printf ", '%s'" $own | sed 's/^, //')
  sed -e "s|@SITE_VERSION@|$version|" -e "s|@SITE_FILES@|$list|" -e "s|@LANGUAGE_FILES@|$languages|" \
    "$src/web/site/sw.js" > "$site/sw.js"
  echo "Site in $site ($(du -sb "$site" | cut -f1) bytes)"
}

case "$what" in
  build)
    install_missing
    build_site
    ;;
  serve)
    install_missing
    build_site
    exec node "$src/web/tools/serve.mjs" "$out/site" 8080
    ;;
  dom)
    check_installed
    build_site
    ORBISK_WEB_BUILD="$out" node --test "$src/web/test/panel_dom_test.mjs"
    ;;
  test)
    check_installed
    install_node_modules
    build_site orbisk_cases orbisk_wheel_cases
    host_cases=${2:-}
    host_wheel_cases=${3:-}
    if [ -z "$host_cases" ] || [ -z "$host_wheel_cases" ]; then
      cmake -S "$src" -B "$out/native" -DORBISK_BUILD_TESTS=ON -DORBISK_SUBBUILDS=OFF -DORBISK_BUILD_GUI=OFF \
        -DORBISK_BUILD_BENCHMARKS=OFF >/dev/null
      cmake --build "$out/native" -j2 --target orbisk_cases orbisk_wheel_cases
      host_cases="$out/native/tests/model/orbisk_cases"
      host_wheel_cases="$out/native/tests/model/orbisk_wheel_cases"
    fi
    "$src/web/test/core_traces.sh" "$out" "$host_cases" "$host_wheel_cases"
    ORBISK_WEB_BUILD="$out" node --test "$src/web/test/panel_dom_test.mjs"
    node "$src/web/test/page_test.mjs" "$out"
    node "$src/web/test/panel_test.mjs" "$out"
    ;;
  measure)
    install_missing
    install_node_modules
    if [ "${2:-}" = wheels ] || [ "${2:-}" = startup ]; then
      build_site
      node "$src/web/test/measure.mjs" "$out" "$2"
      exit
    fi
    build_site recalc-speed
    # This machine's build of the same timing program, optimised as the
    # product's own build (RelWithDebInfo) is.
    # (Without the catalogs: the timing program speaks English.)
    mkdir -p "$out/native"
    cmake -DMSGFMT=msgfmt -DPO_FILES= -DOUTPUT="$out/native/embedded_catalogs.inc" -DWORK="$out/native" \
      -P "$src/cmake/CompileCatalogs.cmake"
    g++ -std=c++20 -O2 -I"$src/src/core/include" -I"$out/native" -DORBISK_VERSION='"measure"' \
      "$src/web/bench/recalc-speed.cpp" "$src"/src/core/src/*.cpp -o "$out/recalc-speed_native"
    node "$src/web/test/measure.mjs" "$out" "$out/recalc-speed_native"
    ;;
  *)
    echo "usage: scripts/web.sh [build|serve|dom|test [HOST_CASES]|measure [wheels|startup]]" >&2
    exit 2
    ;;
esac
