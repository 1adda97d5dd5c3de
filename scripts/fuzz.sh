#!/usr/bin/env bash
# Fuzzes the picture readers (JPEG and BMP) with libFuzzer for SECONDS seconds
# (default 60). Builds with clang in build/fuzz; the growing corpus stays in
# build/fuzz/corpus, and any crashing or slow input is written to
# build/fuzz/artifacts/. Such inputs belong in tests/photo/fixtures/fuzz/,
# where the loader tests replay them.
# Usage: scripts/fuzz.sh [SECONDS] [extra libFuzzer options...]
set -euo pipefail
seconds=${1:-60}
shift || true
cd "$(dirname "$0")/.."
scripts/deps.sh --test

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBANDWISE_FUZZ=ON -DBANDWISE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target picture_fuzzer

mkdir -p "$build/corpus" "$build/artifacts"
# New memory is filled with zeros, so a pixel a reader never writes is caught.
export ASAN_OPTIONS=malloc_fill_byte=0:max_malloc_fill_size=2147483647:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/photo/picture_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len=65536 -artifact_prefix="$build/artifacts/" "$@" \
     "$build/corpus" photo/fuzz/seeds tests/photo/fixtures/fuzz
