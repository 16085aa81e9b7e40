#!/usr/bin/env bash
# Writes the README's pictures into docs/screenshots/ from the game's screenshot mode, each scaled
# to half size with ImageMagick (apt: imagemagick).
#   scripts/screenshots.sh [PROGRAM]
set -euo pipefail
program=${1:-build/release/src/quillory}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot() {  # NAME ARGS...
  local name=$1
  shift
  rm -rf "$work/data"
  SDL_AUDIODRIVER=dummy "$program" --data "$work/data" "$@" --screenshot "$work/$name.png" >/dev/null
  convert "$work/$name.png" -resize 50% "$out/$name.png"
}
answer() {  # CATEGORY N -> the level's longest answer
  python3 -c "import json,sys;l=json.load(open('content/levels/$1.json'))['levels'][$2-1];print(max((a['word'] for a in l['answers']),key=len))"
}
shot splash --after 0.8
shot menu --skip-splash --after 1.5
shot levels --skip-splash --wait 1 --click PlayButton --wait 1.6 --click BeginnerButton --after 2
shot play --level beginner:1 --after 4
shot play_word --level intermediate:1 --wait 4 --spell "$(answer intermediate 1)" --after 1
shot play_advanced --level advanced:1 --wait 4 --spell "$(answer advanced 1)" --after 1.5
shot play_largest --level advanced:42 --wait 4 --spell "$(answer advanced 42)" --after 1.5
shot card --level beginner:1 --wait 4 --spell "$(answer beginner 1)" --wait 1 --open-panel ExtraWordsPanel --wait 1 --click BonusWord1 --after 1
shot erase --skip-splash --wait 1 --click SettingsButton --wait 1 --click ClearDataButton --after 1
shot settings --skip-splash --wait 1 --click SettingsButton --after 1
shot play_tall --size 1080x2400 --safe-area 90,0,0,0 --level advanced:1 --after 4
# The daily puzzle on 2026-12-24 (ASSETS: an assets folder other than the build's, for its daily file).
assets=()
if [ -n "${ASSETS:-}" ]; then assets=(--assets "$ASSETS"); fi
shot daily_menu "${assets[@]}" --date 2026-12-24 --skip-splash --after 1.5
shot daily_level "${assets[@]}" --date 2026-12-24 --daily --after 2
shot daily_card "${assets[@]}" --date 2026-12-24 --daily --wait 1 --autoplay --after 4.5
# The calendar after five days played, one missed and four more.
rm -rf "$work/data"
"$program" --headless --autoplay --daily "${assets[@]}" --data "$work/data" --from 2026-12-14 --days 5 >/dev/null
# In three launches, so the fourth (the picture's) is not one that asks for a rating.
"$program" --headless --autoplay --daily "${assets[@]}" --data "$work/data" --from 2026-12-20 --days 2 >/dev/null
"$program" --headless --autoplay --daily "${assets[@]}" --data "$work/data" --from 2026-12-22 --days 2 >/dev/null
SDL_AUDIODRIVER=dummy "$program" --data "$work/data" "${assets[@]}" --date 2026-12-24 --skip-splash --wait 1 \
  --click DailyCalendarButton --screenshot "$work/daily_calendar.png" --after 1 >/dev/null
convert "$work/daily_calendar.png" -resize 50% "$out/daily_calendar.png"
echo "screenshots: written to $out"
