#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, and only those missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fontconfig desktop-file-utils
  scowl
)
# The arm64 cross build (make test-arm64): a cross compiler, the emulator that runs its programs
# here, and the arm64 development packages of the libraries through Debian's multiarch.
if [ "${QUILLORY_ARM64:-}" = "1" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "deps: adding the arm64 architecture (dpkg --add-architecture arm64)"
    if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture arm64; else sudo dpkg --add-architecture arm64; fi
  fi
  packages+=(
    crossbuild-essential-arm64 qemu-user-static
    libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-image-dev:arm64 libpng-dev:arm64
    libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    libjack-dev:arm64
  )
fi
# The browser build and its tests (make web, test-web, bench-web): the compiler, tclsh for the
# SQLite amalgamation, the browser, and node with npm where no node is installed already.
if [ "${QUILLORY_WEB:-}" = "1" ]; then
  packages+=(emscripten tcl chromium python3)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
if [ "${QUILLORY_EXTRA_PACKAGES:-}" != "" ]; then
  read -r -a extra <<<"$QUILLORY_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#packages[@]} packages present"
  exit 0
fi
echo "deps: installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "deps: done"
