#!/usr/bin/env bash
# Serves the browser build (build/web/page/, made by ./scripts/build-web.sh) on this machine
# only: http://localhost:8080/ by default, another port as the first argument or $ZUZOD_WEB_PORT.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-${ZUZOD_WEB_PORT:-8080}}"
page=build/web/page
if [ ! -f "$page/index.html" ] || [ ! -f "$page/zuzod.wasm" ]; then
  echo "serve-web: no page in $page; build it first with ./scripts/build-web.sh" >&2
  exit 1
fi
echo "serve-web: http://localhost:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
