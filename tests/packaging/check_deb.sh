#!/usr/bin/env bash
# Builds the Debian package from the build and checks its control file and
# contents.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check_deb.sh BUILD_DIR}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'bandwise_*.deb')
[ -n "$deb" ] || fail "cpack made no .deb"

[ "$(dpkg-deb -f "$deb" Package)" = bandwise ] || fail "the package is not called bandwise"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libcurl4 libxcb1; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# The program uses no Qt networking.
! grep -q libqt6network6 <<<"$depends" || fail "Depends names libqt6network6: $depends"
# Every named package must exist on this system, or dpkg -i could never succeed.
for package in $(sed -E 's/ *\([^)]*\)//g; s/,/ /g' <<<"$depends"); do
  dpkg-query -W "$package" >/dev/null 2>&1 || fail "Depends names $package, which is not installed here"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/bandwise ./usr/share/applications/bandwise.desktop \
            ./usr/share/metainfo/io.github.corvane.Bandwise.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/bandwise.png \
            ./usr/share/icons/hicolor/256x256/apps/bandwise.png \
            ./usr/bin/bandwise-cli ./usr/share/man/man1/bandwise-cli.1.gz \
            ./usr/share/bash-completion/completions/bandwise-cli; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
echo "package $(basename "$deb") complete"
