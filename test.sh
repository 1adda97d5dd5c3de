#!/usr/bin/env bash
# Builds Bandwise with warnings as errors, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test on Qt's offscreen platform;
# compiles every benchmark without running it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test

# Sources must be formatted as .clang-format says.
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBANDWISE_WERROR=ON -DBANDWISE_SANITIZE=ON \
      -DBANDWISE_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The benchmarks are compiled, not run, in a Release tree of their own: the
# photo benchmark replaces malloc, which the sanitizers cannot share.
bash -n bench/*.sh
cmake -S . -B build/test-bench -DCMAKE_BUILD_TYPE=Release -DBANDWISE_WERROR=ON -DBANDWISE_TESTS=OFF \
      -DBANDWISE_BENCH=ON >/dev/null
cmake --build build/test-bench -j"$(nproc)" --target benchmarks

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
