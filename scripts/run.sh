#!/usr/bin/env bash
# Sets up, builds and runs the app. Arguments go to the app (see --help);
# `./scripts/run.sh --scene "Game Scene"` opens the calculator directly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/setup.sh" -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF
exec "${BUILD_DIR:-$root/build}/app/calculator" "$@"
