#!/usr/bin/env bash
# The bare SDL2 drag (bench/bare_sdl_drag.cpp) built for the browser beside the game, on the same
# toolchain, libraries and flags (the game's browser build folder), with a page of its own in
# build/web/bench/: the anchor the browser's drag is measured against. Not part of the site.
#   scripts/web-bench.sh   (after make web)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
game=build/web/game out=build/web/bench
[ -f "$game/CMakeCache.txt" ] || { echo "web-bench: no browser build in $game: run make web" >&2; exit 1; }
if ! cmake --build "$game" --target bare_sdl_drag -j "${JOBS:-4}" >build/web/bench-build.log 2>&1; then
  grep -E 'error|undefined' build/web/bench-build.log | head -n 20 >&2
  echo "web-bench: the bare drag did not build (build/web/bench-build.log)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
cp "$game/bench/bare_sdl_drag.js" "$game/bench/bare_sdl_drag.wasm" bench/web/index.html "$out/"
echo "web-bench: the bare drag's page is in $out"
