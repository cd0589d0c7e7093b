#!/usr/bin/env bash
# Sets up, builds (debug with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test, then the fuzz stage (scripts/fuzz.sh; ZUZOD_FUZZ=0 leaves it out), the package check and
# the web stage (scripts/test-web.sh; ZUZOD_WEB=1 runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
ctest --preset asan -j"$(nproc)" "$@"
if [ "${ZUZOD_FUZZ:-1}" != 0 ]; then
  ./scripts/fuzz.sh
fi
# The Debian package, installed into a scratch root and run from there.
./scripts/check_package.sh
# Balance sweeps on a local Dask cluster, with the package build's program (scripts/test-sweep.sh).
./scripts/test-sweep.sh
# The browser build: the driver under node against the desktop's traces, the page in Chromium
# (scripts/test-web.sh; ZUZOD_WEB=1 runs it). Off by default, so the usual run stays short: the
# first web build fetches and builds its libraries.
if [ "${ZUZOD_WEB:-0}" != 0 ]; then
  ./scripts/test-web.sh
fi
