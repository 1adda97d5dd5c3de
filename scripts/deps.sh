#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Bandwise need
# (no option: building and running; --test: testing too; --fuzz: fuzzing too).
# Only missing packages are installed, so a second run costs a dpkg query.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libcurl4-openssl-dev
            libjpeg62-turbo-dev libgl1-mesa-dev libxkbcommon-dev libxcb1-dev
            fonts-crosextra-carlito fonts-wine)
test_pkgs=(googletest libgtest-dev libbenchmark-dev clang xvfb xauth x11-utils xdotool
           libx11-dev libxdamage-dev x11-xserver-utils dbus dbus-x11 at-spi2-core
           python3-pyatspi imagemagick desktop-file-utils appstream clang-format groff-base
           dpkg-dev libjpeg-turbo-progs valgrind)
# scripts/fuzz.sh: clang's libFuzzer runtime, the compiler cache it builds
# with, and what fetching and unpacking libjpeg-turbo's source takes.
fuzz_pkgs=(clang libclang-rt-dev ccache dpkg-dev ca-certificates)

wanted=("${build_pkgs[@]}")
case "${1:-}" in
  --test) wanted+=("${test_pkgs[@]}") ;;
  --fuzz) wanted+=("${test_pkgs[@]}" "${fuzz_pkgs[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]} (run as root, or install them with apt-get)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
