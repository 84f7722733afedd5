#!/usr/bin/env bash
# The web build: WebAssembly + WebGL 2 with Debian's Emscripten, into
# BUILD_DIR (default build/web); the page is BUILD_DIR/app/calculator.html.
#   scripts/web.sh build        installs what is missing, configures, builds
#   scripts/web.sh serve [PORT] builds, then serves the page on HOST:PORT
#                               (default 127.0.0.1:8000) until interrupted.
#                               Sound plays through an AudioWorklet only in a
#                               secure context (localhost or https); a LAN
#                               address over http gets the older fallback.
#   scripts/web.sh test         builds, then runs the web tests (the logic
#                               tests under Node, the browser test in Chromium)
# Extra arguments after `build` or `test` go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build/web}
command=${1:-build}
shift || true

configure_and_build() {
  BUILD_DIR=$build_dir "$root/scripts/setup.sh" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_BENCHMARKS=OFF "$@"
}

case "$command" in
  build)
    configure_and_build "$@"
    ;;
  serve)
    port=${1:-8000}
    configure_and_build -DBUILD_TESTS=OFF
    # The page's own server: right types, and the build's brotli/gzip copies.
    exec node "$root/platform/backends/web/serve.mjs" "$build_dir/app" "$port" "${HOST:-127.0.0.1}"
    ;;
  test)
    configure_and_build -DBUILD_TESTS=ON "$@"
    # The browser test's one npm package (playwright-core, no browser download:
    # it drives Debian's chromium), as the lock file pins it.
    web_tests=$root/tests/web
    command -v npm >/dev/null || "$root/scripts/install-packages.sh" npm
    if [ ! -f "$web_tests/node_modules/playwright-core/package.json" ]; then
      (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
    ctest --test-dir "$build_dir" --output-on-failure
    ;;
  *)
    echo "usage: $0 build|serve [PORT]|test" >&2
    exit 2
    ;;
esac
