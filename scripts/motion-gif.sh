#!/usr/bin/env bash
# Makes the README's animated picture of a found word flying into the grid: a run of frames from
# the game's screenshot mode, joined by ImageMagick (apt: imagemagick).
#   scripts/motion-gif.sh [PROGRAM] [OUT.gif]
set -euo pipefail
program=${1:-build/release/src/quillory}
out=${2:-docs/screenshots/flight.gif}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy "$program" --data "$work/data" --skip-splash --level advanced:1 --wait 4 \
  --spell "${QUILLORY_GIF_WORD:-$(python3 -c 'import json;l=json.load(open("content/levels/advanced.json"))["levels"][0];print(max((a["word"] for a in l["answers"]),key=len))')}" \
  --frames "$work/frames" --fps 25 --after 0.9 >/dev/null
convert -delay 4 -loop 0 "$work"/frames/frame_*.png -crop 720x800+0+0 +repage -resize 50% -layers Optimize "$out"
echo "motion-gif: $(ls "$work"/frames | wc -l) frames -> $out"
