#!/usr/bin/env bash
# Builds the game for the browser: the libraries first (scripts/build-web-deps.sh, cached), then
# the web preset. The page is a folder of static files, build/web/page/ (index.html, zuzod.js,
# zuzod.wasm and zuzod.data with the assets, the page's worker, the manifest, icons and service
# worker, each beside its brotli form; page-sizes.json lists the sizes) that any static web
# server can serve; the driver for node is build/web/zuzod.js. Serve the page with
# ./scripts/serve-web.sh.
#
# The page's own tools come from Debian, installed here: fonttools cuts the font down to the
# characters the game shows, rsvg-convert draws the home-screen icons, pngquant makes them
# small, brotli compresses every file for the wire, gettext's msgfmt compiles the translations
# (app/web/Web.cmake, app/web/finish_page.py).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh python3-fonttools librsvg2-bin pngquant brotli gettext
prefix=$(./scripts/build-web-deps.sh)
export NODE_PATH=/usr/share/nodejs
source scripts/lib/stages.sh
configure web -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
jobs="${ZUZOD_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
cmake --build --preset web -j"$jobs"
echo "build-web: the page is in build/web/page/ (./scripts/serve-web.sh serves it)"
