#!/usr/bin/env bash
# Fuzzes picture reading (JPEG and BMP, through the photo page's own file
# reading) with libFuzzer for SECONDS seconds (default 60). Builds with clang
# in build/fuzz, against libjpeg-turbo built from Debian's source package of
# the installed version with the same coverage and AddressSanitizer, so the
# fuzzer also steers through libjpeg's own code. The growing corpus stays in
# build/fuzz/corpus, and any crashing or slow input is written to
# build/fuzz/artifacts/. Such inputs belong in tests/photo/fixtures/fuzz/,
# where the loader tests replay them.
# With --finder it fuzzes the finder's command lines and stock files instead
# (combine and divider, through bandwise-cli's own reading), from the seeds in
# cli/fuzz/seeds/, with its corpus in build/fuzz/corpus-finder.
# Usage: scripts/fuzz.sh [--finder] [SECONDS] [extra libFuzzer options...]
set -euo pipefail
target=picture
if [ "${1:-}" = --finder ]; then
  target=finder
  shift
fi
seconds=${1:-60}
shift || true
cd "$(dirname "$0")/.."
scripts/deps.sh --fuzz
build=$PWD/build/fuzz

# ---- libjpeg-turbo, instrumented ---------------------------------------------
# SIMD stays off: its assembly would be neither instrumented nor checked.
jpeg=$build/libjpeg-turbo
if [ ! -f "$jpeg/build/libjpeg.a" ]; then
  rm -rf "$jpeg"
  mkdir -p "$jpeg/apt/lists/partial" "$jpeg/apt/cache/archives/partial"
  # The system's package lists hold no sources; a private list for this
  # download leaves the system's apt set-up as it is.
  . /etc/os-release
  printf 'deb-src http://deb.debian.org/debian %s main\ndeb-src http://deb.debian.org/debian-security %s-security main\n' \
    "$VERSION_CODENAME" "$VERSION_CODENAME" >"$jpeg/apt/sources.list"
  apt=(apt-get -q -o Dir::Etc::SourceList="$jpeg/apt/sources.list"
       -o Dir::Etc::SourceParts=/nonexistent -o Dir::State::Lists="$jpeg/apt/lists"
       -o Dir::Cache="$jpeg/apt/cache")
  "${apt[@]}" update >/dev/null
  version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
  (cd "$jpeg" && { "${apt[@]}" source --download-only "libjpeg-turbo=$version" ||
                   "${apt[@]}" source --download-only libjpeg-turbo; } >/dev/null)
  dpkg-source -x "$jpeg"/libjpeg-turbo_*.dsc "$jpeg/src" >/dev/null
  CC=clang cmake -S "$jpeg/src" -B "$jpeg/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF \
        -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" >/dev/null
  cmake --build "$jpeg/build" -j"$(nproc)" --target jpeg-static
  mkdir -p "$jpeg/include"
  cp "$jpeg/src/jpeglib.h" "$jpeg/src/jmorecfg.h" "$jpeg/src/jerror.h" \
     "$jpeg/build/jconfig.h" "$jpeg/include/"
fi

# ---- the fuzzer --------------------------------------------------------------
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
      -DBANDWISE_FUZZ=ON -DBANDWISE_TESTS=OFF -DJPEG_INCLUDE_DIR="$jpeg/include" \
      -DJPEG_LIBRARY_RELEASE="$jpeg/build/libjpeg.a" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${target}_fuzzer"

mkdir -p "$build/corpus" "$build/corpus-finder" "$build/artifacts"
# New memory is filled with zeros, so a pixel a reader never writes is caught.
export ASAN_OPTIONS=malloc_fill_byte=0:max_malloc_fill_size=2147483647:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ "$target" = finder ]; then
  # A search over the widest set (2500 values, four parts) takes a few
  # seconds with the sanitizers; the time limit leaves room for it.
  exec "$build/cli/finder_fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
       -max_len=65536 -dict=cli/fuzz/finder.dict -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/finder-" "$@" \
       "$build/corpus-finder" cli/fuzz/seeds
fi
exec "$build/photo/picture_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len=65536 -dict=photo/fuzz/picture.dict -print_final_stats=1 \
     -artifact_prefix="$build/artifacts/" "$@" \
     "$build/corpus" photo/fuzz/seeds tests/photo/fixtures/fuzz
