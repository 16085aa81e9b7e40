#!/usr/bin/env bash
# make web: the browser site in build/web/site. The libraries are built once into
# build/web-libs (scripts/web-libs.sh); the assets come from the release build's folder; then the
# game is compiled for WebAssembly and the site put together (scripts/web-site.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=$jobs scripts/web-libs.sh build/web-libs
cmake --preset release >/dev/null
cmake --build --preset release --target quillory_assets -j "$jobs" >/dev/null
emcmake cmake -S . -B build/web/game -DCMAKE_BUILD_TYPE=Release -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF \
  -DQUILLORY_WEB_LIBS="$PWD/build/web-libs/prefix" -DQUILLORY_WEB_ASSETS="$PWD/build/release/assets" >/dev/null
if ! cmake --build build/web/game --target quillory -j "$jobs" >build/web/game-build.log 2>&1; then
  grep -E 'error|undefined' build/web/game-build.log | head -n 20 >&2
  echo "web: the game did not build (build/web/game-build.log)" >&2
  exit 1
fi
scripts/web-site.sh build/web/game build/release/assets build/web/site
