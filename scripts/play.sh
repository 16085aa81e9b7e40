#!/usr/bin/env bash
# Launches the desktop game, or explains in one line why it cannot open a window here.
game="$1"; shift || true
if [ "$(uname)" = "Linux" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quillory: no display found (DISPLAY is unset); try '$game --headless --autoplay' or '$game --screenshot out.png --after 2'"
  exit 0
fi
exec "$game" "$@"
