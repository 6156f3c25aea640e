#!/usr/bin/env bash
# The Debian package made by CPack from a build tree: named and versioned from the project, its
# dependencies found by dpkg-shlibdeps, and the layout of the install in /usr.
# Usage: package.sh <build folder> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/tavora_"$version"_*.deb)
[ -f "$deb" ] || fail "no tavora_${version}_*.deb"

[ "$(dpkg-deb -f "$deb" Package)" = tavora ] || fail "the package is not named tavora"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not version $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6core6 libmpv2 libsqlite3-0; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library"
done
# CPack adds an ldconfig call for any library under /usr/lib; the package needs no other script.
dpkg-deb -e "$deb" "$work/control"
for script in "$work"/control/{preinst,postinst,prerm,postrm}; do
  [ -f "$script" ] || continue
  commands=$(grep -Ev '^(#!/bin/sh|set -e|if \[ "\$1" = "(configure|remove)" \]; then|fi|[[:space:]]*ldconfig|)$' "$script" || true)
  [ -z "$commands" ] || fail "$(basename "$script") does more than ldconfig: $commands"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/tavora/Tavora ./usr/lib/tavora/Lindel ./usr/lib/tavora/update \
  ./usr/lib/tavora/libDidiza32.so ./usr/lib/tavora/vezed.xdb ./usr/lib/tavora/mlphon.ttf \
  ./usr/lib/tavora/help/Tavora/100.html ./usr/bin/tavora-reg ./usr/bin/subtool ./usr/bin/xdbtool \
  ./usr/share/applications/tavora.desktop ./usr/share/applications/lindel.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tavora.svg ./usr/share/metainfo/tavora.metainfo.xml \
  ./usr/share/mime/packages/tavora.xml ./usr/share/doc/tavora/copyright; do
  grep -q " $path\$" <<< "$contents" || fail "the package lacks $path"
done
for link in "./usr/bin/tavora -> ../lib/tavora/Tavora" "./usr/bin/lindel -> ../lib/tavora/Lindel" \
  "./usr/bin/tavora-update -> ../lib/tavora/update"; do
  grep -qF " $link" <<< "$contents" || fail "the package lacks the link $link"
done
echo "$deb is complete"
