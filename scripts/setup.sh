#!/usr/bin/env bash
# Installs the Debian packages this build needs (when any is missing), then
# configures and builds into BUILD_DIR (default: build). Extra arguments go
# to cmake's configure step. The build's output goes to build/<tree>.log
# (VERBOSE=1 shows it instead); a failure shows the log's last lines.
# The package lists follow from the arguments: run.txt always, test.txt unless
# tests, benchmarks and fuzzers are all off, web.txt for Emscripten's toolchain
# (PACKAGE_LISTS="run test web" chooses them instead).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
build_dir=${BUILD_DIR:-$root/build}
log=$root/build/$(basename "$build_dir").log

if [ -z "${PACKAGE_LISTS:-}" ]; then
  arguments=" $* "
  PACKAGE_LISTS=run
  case "$arguments" in
    *" -DBUILD_FUZZERS=ON "*) PACKAGE_LISTS+=" test" ;;
    *" -DBUILD_TESTS=OFF "*" -DBUILD_BENCHMARKS=OFF "* | *" -DBUILD_BENCHMARKS=OFF "*" -DBUILD_TESTS=OFF "*) ;;
    *) PACKAGE_LISTS+=" test" ;;
  esac
  case "$arguments" in *Emscripten.cmake*) PACKAGE_LISTS+=" web" ;; esac
fi
"$root/scripts/install-packages.sh" $PACKAGE_LISTS

mkdir -p "$root/build"
: >"$log"
[ "${VERBOSE:-0}" = 1 ] || echo "building $build_dir (log: $log)"
run_step "configuring $build_dir (cmake)" "$log" cmake -S "$root" -B "$build_dir" -G Ninja "$@"
run_step "building $build_dir" "$log" cmake --build "$build_dir" -- -j"${JOBS:-$(nproc)}"
