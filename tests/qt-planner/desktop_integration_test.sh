#!/usr/bin/env bash
# cmake --install puts orbisk-planner, its .desktop file (with the classic
# window's icon), its AppStream metainfo and its manual page where a desktop
# finds them, with their German, and the files validate.
# Usage: desktop_integration_test.sh BUILD_DIR PLANNER_ID ICON_ID VERSION
set -euo pipefail
build=$1 id=$2 icon=$3 version=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/orbisk-planner share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$icon.svg share/man/man1/orbisk-planner.1.gz; do
  [ -f "$prefix/$file" ] || { echo "FAIL: not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$icon" "$prefix/share/applications/$id.desktop"
grep -qx "Exec=orbisk-planner" "$prefix/share/applications/$id.desktop"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"
grep -qF "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml"
# A German desktop shows the German of po/de.po.
grep -qx 'Comment\[de\]=Ein Rändel planen: .*' "$prefix/share/applications/$id.desktop"
grep -qF '<summary xml:lang="de">Rändeln planen: ' "$prefix/share/metainfo/$id.metainfo.xml"
echo passed
