#!/usr/bin/env bash
# cmake --install puts both programs, the .desktop file, the icon and the
# AppStream metainfo where a desktop finds them, and the files validate.
# Usage: desktop_integration_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/orbisk bin/orbisk-calc share/applications/$id.desktop \
            share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
  [ -f "$prefix/$file" ] || { echo "FAIL: not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -qF "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml"
echo passed
