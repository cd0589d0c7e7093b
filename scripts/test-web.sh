#!/usr/bin/env bash
# The web stage of the tests: builds the browser build (scripts/build-web.sh; the libraries come
# from its cache once built), runs the driver's scripts under node against the WebAssembly build
# and compares their traces with the desktop program's byte for byte, then plays the page in
# headless Chromium from Debian (tests/web/page_test.mjs, with playwright-core from npm, both
# installed here), served as scripts/serve-web.sh serves it. The page's screenshots are kept as
# build/web/page-test.png and build/web/page-installed.png.
#
#   ZUZOD_DESKTOP   the desktop program to compare with (default: build/asan/zuzod, built here
#                   when missing or out of date)
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${ZUZOD_DESKTOP:-}"
if [ -z "$desktop" ]; then
  desktop=build/asan/zuzod
  ./scripts/setup.sh
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target zuzod -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
fi
[ -x "$desktop" ] || { echo "test-web: no desktop program at $desktop to compare with" >&2; exit 1; }
# As scripts/test.sh runs the sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"

./scripts/build-web.sh >/dev/null
./scripts/setup.sh chromium

passed=0
failed=0
result() {
  if [ "$1" = 0 ]; then passed=$((passed + 1)); echo "ok: $2"; else failed=$((failed + 1)); echo "FAILED: $2"; fi
}

# The README's script and every script of the script reader's corpus (one takes every action,
# one is a recording, one breaks the rules), with their screenshots sent to a scratch folder
# (the trace names them, so both runs get the same paths): the same trace, exit status and
# error lines.
for script in docs/screenshots.txt fuzz/corpus/script/*.txt; do
  work=$(mktemp -d)
  sed -E "s#^(screenshot +)(.*/)?([^/ ]+)\$#\\1$work/\\3#" "$script" >"$work/script.txt"
  desktop_status=0
  web_status=0
  "$desktop" --headless --script "$work/script.txt" --seed 2 --trace "$work/desktop.jsonl" \
    2>"$work/desktop.err" || desktop_status=$?
  ZUZOD_ASSETS="$PWD/assets" node --no-experimental-fetch build/web/zuzod.js \
    --headless --script "$work/script.txt" --seed 2 --trace "$work/web.jsonl" 2>"$work/web.err" || web_status=$?
  touch "$work/desktop.jsonl" "$work/web.jsonl"
  if [ "$desktop_status" != "$web_status" ]; then
    sed -n 1,5p "$work/web.err"
    result 1 "$script: the run under node ends with status $web_status, the desktop's with $desktop_status"
  elif ! cmp -s "$work/desktop.err" "$work/web.err"; then
    diff "$work/desktop.err" "$work/web.err" | sed -n 1,10p || true
    result 1 "$script: the error lines under node differ from the desktop's"
  elif cmp -s "$work/desktop.jsonl" "$work/web.jsonl"; then
    result 0 "$script: the trace under node equals the desktop's ($(wc -l <"$work/web.jsonl") lines, status $web_status)"
  else
    diff "$work/desktop.jsonl" "$work/web.jsonl" | sed -n 1,10p || true
    result 1 "$script: the trace under node differs from the desktop's"
  fi
  rm -rf "$work"
done

# playwright-core drives Debian's chromium; it is kept beside the web build's libraries.
modules="${ZUZOD_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zuzod-web}/node"
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --silent playwright-core@1.65.1 >/dev/null
fi

# The page from a local server on a free port of the loopback address.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 scripts/serve_web.py build/web/page "$port" --verbose >build/web/http.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
status=0
ZUZOD_NODE_MODULES="$modules" timeout 420 node tests/web/page_test.mjs "http://127.0.0.1:$port/" build/web/page-test.png ||
  status=$?
result "$status" "the page plays in headless Chromium (tests/web/page_test.mjs)"

echo "web: $passed passed, $failed failed"
[ "$failed" = 0 ]
