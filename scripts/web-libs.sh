#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType, SDL2_image,
# SDL2_mixer, SQLite) for WebAssembly from Debian's source packages, the same versions the desktop
# build links. Sources come through apt-get with a sources list and state folder of our own (the
# machine's apt setup is never touched); everything lands in a cache under build/, and a library
# already built is not built again.
#   scripts/web-libs.sh CACHE_DIR      (absolute or relative; the prefix is CACHE_DIR/prefix)
set -euo pipefail
cache=$(realpath -m "${1:-build/web-libs}")
prefix=$cache/prefix
src=$cache/src
apt=$cache/apt
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$prefix" "$src" "$apt/lists/partial" "$apt/cache/archives/partial"

# The versions the desktop build links, so both play the same game.
declare -A version=(
  [libsdl2]=2.26.5 [libsdl2-ttf]=2.20.1 [freetype]=2.12.1
  [libsdl2-image]=2.6.3 [libsdl2-mixer]=2.6.2 [sqlite3]=3.40.1
)

fetch_sources() {
  local need=()
  for p in "${!version[@]}"; do
    ls "$apt/dl/${p}_${version[$p]}"*.orig.tar.* >/dev/null 2>&1 || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  local mirror
  mirror=$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 | cut -d' ' -f2 || true)
  [ -n "$mirror" ] || mirror=$(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | head -n 1 | awk '{print $2}')
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" >"$apt/src.list"
  local opts=(-o Dir::Etc::sourcelist="$apt/src.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$apt/lists"
              -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1)
  echo "web-libs: fetching Debian sources: ${need[*]}"
  apt-get -qq "${opts[@]}" update
  mkdir -p "$apt/dl"
  (cd "$apt/dl" && apt-get -qq "${opts[@]}" source --download-only "${need[@]}")
}

# Unpacks a package's orig tarball into src/NAME-VERSION (once); prints that folder.
unpack() {
  local p=$1 dir=$src/$1-${version[$1]}
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir.tmp"
    tar -xf "$(ls "$apt/dl/${p}_${version[$p]}"*.orig.tar.* | head -n 1)" -C "$dir.tmp" --strip-components=1
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# Configures and builds one CMake project with emscripten, installs it into the prefix.
cmake_lib() {
  local name=$1 dir=$2; shift 2
  [ -f "$cache/$name.done" ] && return 0
  echo "web-libs: building $name"
  emcmake cmake -S "$dir" -B "$cache/out/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/$name.log" 2>&1 \
    || { tail -n 30 "$cache/$name.log"; exit 1; }
  cmake --build "$cache/out/$name" -j "$jobs" >>"$cache/$name.log" 2>&1 || { tail -n 30 "$cache/$name.log"; exit 1; }
  cmake --install "$cache/out/$name" >>"$cache/$name.log" 2>&1 || { tail -n 30 "$cache/$name.log"; exit 1; }
  touch "$cache/$name.done"
}

fetch_sources

# Without YUV textures (the game shows none): SDL's renderer compiles every shader it has as it
# starts, and in a browser just started each costs 5 to 15 ms; this leaves 7 of 18. The cache's
# name says how it is built, so one built otherwise is built again.
cmake_lib sdl2-without-yuv "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0
cmake_lib freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFreetype_DIR="$prefix/lib/cmake/freetype"
cmake_lib sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# SQLite: the amalgamation made from its tree with tclsh, compiled alone.
if [ ! -f "$cache/sqlite.done" ]; then
  echo "web-libs: building sqlite"
  dir=$(unpack sqlite3)
  out=$cache/out/sqlite
  mkdir -p "$out" "$prefix/include" "$prefix/lib"
  (cd "$out" && [ -f sqlite3.c ] || { "$dir/configure" --disable-tcl >/dev/null 2>&1 || true; make sqlite3.c >"$cache/sqlite.log" 2>&1; }) \
    || { tail -n 30 "$cache/sqlite.log"; exit 1; }
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_FTS5=0 -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
  touch "$cache/sqlite.done"
fi
echo "web-libs: ready in $prefix"
