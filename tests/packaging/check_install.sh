#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the program, its launcher entry, its AppStream description and its icon in
# the hicolor theme at every size. (The validators run on the source files.)
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

[ -x "$root/usr/bin/bandwise" ] || fail "no program in bin/"
desktop=$share/applications/bandwise.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=bandwise' "$desktop" || fail "the entry does not start bandwise"
grep -qx 'Icon=bandwise' "$desktop" || fail "the entry does not name the icon"

metainfo=$share/metainfo/io.github.corvane.Bandwise.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo"
# The metainfo's launchable must be the installed entry.
grep -q '<launchable type="desktop-id">bandwise.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch bandwise.desktop"

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/bandwise.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # Right size, with the corner (outside the disc) transparent and the centre opaque.
  read -r w h corner centre < <(identify -format '%w %h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]\n' "$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
  [ "$corner" = 0 ] && [ "$centre" = 1 ] ||
    fail "the ${size}x${size} icon's corner alpha is $corner and centre alpha $centre"
done
echo "install tree complete"
