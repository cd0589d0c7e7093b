#!/usr/bin/env bash
# Sets up, builds (debug with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test, then the fuzz stage (scripts/fuzz.sh; ZUZOD_FUZZ=0 leaves it out), the package check and
# the web stage (scripts/test-web.sh; ZUZOD_WEB=1 runs it). One line a stage; a failure prints
# what went wrong in full and stops the run with a non-zero status. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
./scripts/setup.sh
configure asan
build asan "building the tests (asan)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
run_tests build/asan "tests (asan)" ctest --preset asan -j"$(nproc)" "$@"
if [ "${ZUZOD_FUZZ:-1}" != 0 ]; then
  ./scripts/fuzz.sh
fi
# The Debian package, installed into a scratch root and run from there.
stage "checking the Debian package"
./scripts/check_package.sh
# The browser build: the driver under node against the desktop's traces, the page in Chromium
# (scripts/test-web.sh; ZUZOD_WEB=1 runs it). Off by default, so the usual run stays short: the
# first web build fetches and builds its libraries.
if [ "${ZUZOD_WEB:-0}" != 0 ]; then
  stage "testing the browser build"
  ./scripts/test-web.sh
fi
stage "all tests passed"
