#!/usr/bin/env bash
# Sets up, checks the C and C++ files' format, builds with warnings as errors
# and runs the whole test suite; then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the audio tests built with
# ThreadSanitizer, and the web build's tests. Build output goes to
# build/<tree>.log (VERBOSE=1 shows it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
jobs=$(nproc)

"$root/scripts/install-packages.sh" run test web
"$root/scripts/check-format.sh"

BUILD_DIR=$root/build/test "$root/scripts/setup.sh" -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCHMARKS=ON
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

# Mesa's software renderer keeps allocations until exit, so leak checking is off.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BUILD_DIR=$root/build/sanitize "$root/scripts/setup.sh" -DWARNINGS_AS_ERRORS=ON -DSANITIZE=ON \
  -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$root/build/sanitize" --output-on-failure -j"$jobs"

# The state the audio device's thread shares with the app, under
# ThreadSanitizer: the audio tests only, which is where that thread runs.
tsan_log=$root/build/tsan.log
: >"$tsan_log"
echo "building $root/build/tsan (log: $tsan_log)"
run_step "configuring $root/build/tsan (cmake)" "$tsan_log" cmake -S "$root" -B "$root/build/tsan" -G Ninja \
  -DWARNINGS_AS_ERRORS=ON -DSANITIZE_THREAD=ON -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
run_step "building $root/build/tsan" "$tsan_log" cmake --build "$root/build/tsan" --target platform_tests -- -j"$jobs"
TSAN_OPTIONS=halt_on_error=1 TOLVAN_ASSETS="$root/assets" EGL_PLATFORM=surfaceless \
  "$root/build/tsan/tests/platform_tests" --gtest_filter='Audio*' --gtest_brief=1

# The web build: the logic tests under Node, the page in headless Chromium.
"$root/scripts/web.sh" test -DWARNINGS_AS_ERRORS=ON
