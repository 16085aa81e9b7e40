#!/bin/sh
# Draws the reference pictures (tests/sdl/reference/*.png) anew, after a change meant to alter how
# a screen looks. Look at every picture before committing them.
#   scripts/reference-pictures.sh            # with the dev build
#   PRESET=asan scripts/reference-pictures.sh
set -e
cd "$(dirname "$0")/.."
PRESET=${PRESET:-dev}
cmake --build --preset "$PRESET" --target sdl_tests -j "${JOBS:-4}"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUILLORY_REMAKE_REFERENCES=1 \
  "build/$PRESET/tests/sdl_tests" --gtest_filter='Screens/ReferencePictures.*'
git status --short tests/sdl/reference
