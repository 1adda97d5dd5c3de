#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the program, its launcher entry, its AppStream description and its icon in
# the hicolor theme at every size (the validators run on the source files);
# and the terminal program with its manual page and bash completion.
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
# The terminal program runs without a display, and comes with its manual page
# and bash completion.
cli=$root/usr/bin/bandwise-cli
[ -x "$cli" ] || fail "no bandwise-cli in bin/"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$cli" --version)" = "bandwise-cli $version" ] || fail "bandwise-cli --version is not $version"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$cli" smd 472) || fail "bandwise-cli smd 472 failed"
[ "$out" = "3-digit  4.7 kΩ" ] || fail "bandwise-cli smd 472 printed '$out'"

manual=$root/usr/share/man/man1/bandwise-cli.1.gz
[ -f "$manual" ] || fail "no manual page for bandwise-cli"
zcat "$manual" | grep -q "^\.TH BANDWISE-CLI 1 .*Bandwise $version" || fail "the manual page has no title"
warnings=$(zcat "$manual" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page does not format cleanly: $warnings"

completion=$share/bash-completion/completions/bandwise-cli
[ -f "$completion" ] || fail "no bash completion for bandwise-cli"
complete_words() { # the completions of a command line whose last word is being typed
  bash -c 'source "$1"; shift
           function=$(complete -p bandwise-cli | sed -E "s/.*-F ([^ ]+).*/\1/")
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); "$function"; echo "${COMPREPLY[*]}"' \
    _ "$completion" "$@"
}
[ "$(complete_words bandwise-cli sm)" = smd ] || fail "the completion does not offer the commands"
[ "$(complete_words bandwise-cli bands red vi)" = violet ] || fail "the completion does not offer colours"
[ "$(complete_words bandwise-cli smd 472 --type e)" = eia-96 ] || fail "the completion does not offer code types"
[ "$(complete_words bandwise-cli combine 4k7 --series E9)" = E96 ] || fail "the completion does not offer series"
[ "$(complete_words bandwise-cli divider --vin 5 --parts-p)" = --parts-per-leg ] || fail "the completion does not offer divider options"
[ -z "$(complete_words bandwise-cli total 1k 2k --series E)" ] || fail "total's --series takes no series"
echo "install tree complete"
