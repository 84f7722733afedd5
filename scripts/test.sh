#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs the whole test suite; then
# the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

BUILD_DIR=$root/build/test "$root/scripts/setup.sh" -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCHMARKS=ON
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

# Mesa's software renderer keeps allocations until exit, so leak checking is off.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BUILD_DIR=$root/build/sanitize "$root/scripts/setup.sh" -DWARNINGS_AS_ERRORS=ON -DSANITIZE=ON \
  -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$root/build/sanitize" --output-on-failure -j"$jobs"

# The web build: the logic tests under Node, the page in headless Chromium.
"$root/scripts/web.sh" test -DWARNINGS_AS_ERRORS=ON
