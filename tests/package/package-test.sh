#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 into a scratch folder,
# unpacks it, checks that every file is there, runs the unpacked
# orbisk-calc, and runs lintian over the package (errors fail the test).
# $2 is the name the desktop knows the program by, such as org.orbisk.Orbisk,
# and $3 the version the build gives the package.
set -euo pipefail
build=$(realpath "$1")
app_id=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/orbisk_"$version"_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$scratch/root"

status=0
for f in usr/bin/orbisk usr/bin/orbisk-calc usr/bin/orbisk-planner \
         usr/share/applications/$app_id.desktop usr/share/applications/$app_id.Planner.desktop \
         usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         usr/share/metainfo/$app_id.metainfo.xml usr/share/metainfo/$app_id.Planner.metainfo.xml \
         usr/share/man/man1/orbisk.1.gz usr/share/man/man1/orbisk-calc.1.gz \
         usr/share/man/man1/orbisk-planner.1.gz \
         usr/share/man/de/man1/orbisk-calc.1.gz \
         usr/share/doc/orbisk/copyright usr/share/doc/orbisk/changelog.gz; do
  [ -e "$scratch/root/$f" ] || { echo "missing from the package: $f"; status=1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in
  *libqt6widgets6*libc6*|*libc6*libqt6widgets6*) ;;
  *) echo "library dependencies not computed"; status=1 ;;
esac

out=$(LC_ALL=C.UTF-8 "$scratch/root/usr/bin/orbisk-calc" 19.05 56 10)
[ "$out" = $'29\n9.865' ] || { echo "unpacked orbisk-calc printed: $out"; status=1; }
# Its German catalog is built in: no file beside it is needed.
said=$(env -u LC_ALL -u LANGUAGE LC_MESSAGES=de_DE.UTF-8 "$scratch/root/usr/bin/orbisk-calc" --near 1 2 2>&1 || true)
case "$said" in
  *"erwartet 3 Argumente, erhalten 2"*) ;;
  *) echo "unpacked orbisk-calc under LC_MESSAGES=de_DE.UTF-8 said: $said"; status=1 ;;
esac

if command -v lintian >/dev/null; then
  # Errors fail; warnings and notes are shown.
  lintian --fail-on error --display-info "$deb" || status=1
fi
exit $status
