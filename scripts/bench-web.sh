#!/usr/bin/env bash
# The browser build's figures on a phone's slow network (bench/web/page_bench.mjs): the page
# built (scripts/build-web.sh), served as scripts/serve-web.sh serves it, and beside it a bare
# page fetching as many bytes for the floors; headless Chromium from Debian and playwright-core
# from npm, installed here as scripts/test-web.sh does. Prints the table; fails when a goal is
# missed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh >/dev/null
./scripts/setup.sh chromium
modules="${ZUZOD_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zuzod-web}/node"
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --silent playwright-core@1.65.1 >/dev/null
fi
floor=$(mktemp -d)
servers=()
trap 'for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; done; rm -rf "$floor"' EXIT
cp bench/web/floor.html "$floor/index.html"
# As many bytes as the page's own first load brings in brotli (what its loader fetches).
bytes=$(/usr/bin/python3 -c 'import json; d = json.load(open("build/web/page/page-sizes.json"))["files"]
print(sum(d[n]["brotli"] for n in ("index.html", "zuzod.js", "zuzod.wasm", "zuzod.data")))')
head -c "$bytes" /dev/urandom >"$floor/payload.bin"
free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
page_port=$(free_port)
floor_port=$(free_port)
/usr/bin/python3 scripts/serve_web.py build/web/page "$page_port" >/dev/null 2>&1 &
servers+=($!)
/usr/bin/python3 scripts/serve_web.py "$floor" "$floor_port" >/dev/null 2>&1 &
servers+=($!)
for port in "$page_port" "$floor_port"; do
  for _ in $(seq 50); do
    /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
  done
done
ZUZOD_NODE_MODULES="$modules" timeout 600 node bench/web/page_bench.mjs "http://127.0.0.1:$page_port/" \
  "http://127.0.0.1:$floor_port/"
