#!/usr/bin/env bash
# Puts the browser site together: the page, the game's .js and .wasm, the whole assets folder a
# desktop build made packed into one data file, the manifest, the icons and a service worker
# whose cache is named after this build's files.
#   scripts/web-site.sh GAME_BUILD_DIR ASSETS_DIR SITE_DIR
set -euo pipefail
game=$1 assets=$2 site=$3
root=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
packager=$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py
[ -f "$packager" ] || packager=/usr/share/emscripten/tools/file_packager.py

rm -rf "$site.tmp"
mkdir -p "$site.tmp/icons"
cp "$game/src/quillory.js" "$game/src/quillory.wasm" "$site.tmp/"
# The packed data: everything the build put in the assets folder (new kinds of asset come along)
# but the icons, which a page shows from the site itself. The page places the files from the
# list the packager writes beside its loader (the loader itself is not used).
python3 "$packager" "$site.tmp/quillory.data" --preload "$assets@/assets" --exclude '*/icons' \
  --js-output="$site.tmp/data-loader.js" --separate-metadata --no-node 2>&1 | grep -v FORCE_FILESYSTEM >&2 || true
for size in 192 512; do cp "$assets/icons/quillory-$size.png" "$site.tmp/icons/"; done
cp "$root/web/index.html" "$root/web/page.css" "$root/web/manifest.webmanifest" "$site.tmp/"
size=$(stat -c %s "$site.tmp/quillory.data")
sum=$(sha256sum "$site.tmp/quillory.data" | cut -d' ' -f1)
python3 "$root/scripts/web-page-values.py" "$site.tmp/data-loader.js.metadata" "$size" "$sum" <"$root/web/page.js" >"$site.tmp/page.js"
rm "$site.tmp/data-loader.js" "$site.tmp/data-loader.js.metadata"

# The service worker keeps every file of the site; its cache is named after their contents.
files=$(cd "$site.tmp" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$site.tmp" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)
list=$( (echo "./"; echo "$files") | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$list]|" "$root/web/sw.js" >"$site.tmp/sw.js"

rm -rf "$site"
mv "$site.tmp" "$site"
echo "web: the site is in $site (build $version)"
