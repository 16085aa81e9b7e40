#!/usr/bin/env bash
# Serves the browser site with python3's static server and says where to open it.
#   scripts/play-web.sh SITE_DIR     (PORT, HOST: where to listen; 127.0.0.1:8080 by default)
set -euo pipefail
site=$1 port=${PORT:-8080} host=${HOST:-127.0.0.1}
echo "web: open http://$host:$port/ in a browser (Ctrl-C stops the server)"
if [ "$host" = "0.0.0.0" ]; then
  for a in $(hostname -I 2>/dev/null); do echo "web: from a phone on this network: http://$a:$port/"; done
fi
exec python3 -m http.server --bind "$host" --directory "$site" "$port"
