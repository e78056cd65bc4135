#!/usr/bin/env bash
# The catalogs of po/: every text of the Say and SayCount calls
# (orbisk/catalog.h) of src/ and of the page's binding (web/*.cpp), gathered
# by GNU gettext's xgettext, the page's own texts (its labels, headings,
# buttons, the manifest's description: web/tools/page-texts.mjs) and the
# planning window's form (src/qt-planner/**/*.ui: cmake/FormTexts.cmake,
# each with its form's class as msgctxt) and its desktop entry and AppStream
# metainfo (xgettext's own rules for them), in one catalog a language. The
# classic window's form and files keep their English in every language and
# are not among them.
#   scripts/catalogs.sh update   gathers the texts into po/orbisk.pot and
#                                merges them into every po/LANG.po (msgmerge):
#                                a new text comes in untranslated, a changed
#                                one fuzzy, for the translator
#   scripts/catalogs.sh check    fails unless every po/LANG.po translates every
#                                text of the sources as they stand (msgcmp),
#                                none fuzzy, passes msgfmt --check and keeps
#                                each text's placeholders
#                                (cmake/CompileCatalogs.cmake, as the build)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-check}

# The texts of the sources, as a template catalog, written to $1, with the
# page's own texts (web/tools/page-texts.mjs) and the planning window's
# forms. xgettext's warnings that a text is not ASCII are left out: the
# texts are UTF-8.
gather() {
  local said page forms uis desktop
  said=$(mktemp)
  page=$(mktemp)
  forms=$(mktemp)
  desktop=$(mktemp)
  (cd "$src" && { git ls-files 'src/*.cpp' 'src/*.h' 'web/*.cpp' 2>/dev/null || find src web -name '*.cpp' -o -name '*.h'; } |
    LC_ALL=C sort |
    xgettext --language=C++ --from-code=UTF-8 --files-from=- \
      --keyword= --keyword=Say:1 --keyword=SayCount:1,2 \
      --flag=Say:1:no-c-format --flag=SayCount:1:no-c-format --flag=SayCount:2:no-c-format \
      --package-name=Orbisk --msgid-bugs-address=- --add-comments=Translators: \
      --sort-by-file -o "$1" 2>"$said") || { cat "$said" >&2; rm -f "$said"; return 1; }
  grep -v -e 'non-ASCII characters' -e 'problems to translators' -e 'different from yours' \
    -e 'pure ASCII msgid' -e '^   ' "$said" >&2 || true
  rm -f "$said"
  NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} node "$src/web/tools/page-texts.mjs" pot "$src" >"$page"
  uis=$(cd "$src" && { git ls-files 'src/qt-planner/*.ui' 2>/dev/null || find src/qt-planner -name '*.ui'; } |
    LC_ALL=C sort | sed "s|^|$src/|" | paste -sd '|')
  cmake -DUI_FILES="$uis" -DROOT="$src" -DOUTPUT="$forms" -P "$src/cmake/FormTexts.cmake"
  # A text the forms hold twice ("Previous") is one message.
  msguniq --use-first -o "$forms" "$forms"
  (cd "$src" && { git ls-files 'src/qt-planner/*.desktop.in' 'src/qt-planner/*.metainfo.xml.in' 2>/dev/null ||
    find src/qt-planner -name '*.desktop.in' -o -name '*.metainfo.xml.in'; } | LC_ALL=C sort |
    xgettext --from-code=UTF-8 --files-from=- --omit-header -o "$desktop")
  msgcat --use-first --sort-by-file -o "$1" "$1" "$page" "$forms" "$desktop"
  rm -f "$page" "$forms" "$desktop"
}

# A template catalog's texts, in the order of their English, without where
# they stand nor the date of the gathering: moving a text in the sources
# changes nothing.
texts_of() { msgcat --sort-output --no-location --no-wrap "$1" | grep -v '^"POT-Creation-Date:'; }

catalogs() { find "$src/po" -maxdepth 1 -name '*.po' | LC_ALL=C sort; }

case "$what" in
  update)
    gather "$src/po/orbisk.pot"
    for po in $(catalogs); do
      msgmerge --quiet --update --backup=none --sort-by-file "$po" "$src/po/orbisk.pot"
      # A text the sources no longer hold is left out, not kept as obsolete.
      msgattrib --no-obsolete --sort-by-file -o "$po" "$po"
    done
    ;;
  check)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    gather "$tmp/orbisk.pot"
    status=0
    if ! cmp -s <(texts_of "$tmp/orbisk.pot") <(texts_of "$src/po/orbisk.pot"); then
      echo "po/orbisk.pot is not the sources' texts: scripts/catalogs.sh update" >&2
      status=1
    fi
    for po in $(catalogs); do
      # Every text of the sources translated, none fuzzy.
      if ! msgcmp "$po" "$tmp/orbisk.pot" 2>"$tmp/said"; then
        echo "$(basename "$po"): texts of the sources it does not translate (scripts/catalogs.sh update, then translate):" >&2
        cat "$tmp/said" >&2
        status=1
      fi
      if ! cmake -DMSGFMT="$(command -v msgfmt)" -DPO_FILES="$po" -DOUTPUT= -DWORK="$tmp" \
        -P "$src/cmake/CompileCatalogs.cmake" 2>"$tmp/said"; then
        cat "$tmp/said" >&2
        status=1
      fi
    done
    exit $status
    ;;
  *)
    echo "usage: scripts/catalogs.sh update|check" >&2
    exit 2
    ;;
esac
