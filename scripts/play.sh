#!/usr/bin/env bash
# Sets up, builds (release) and starts the game. Extra arguments go to the program. One line a
# stage (installing, configuring, building with its percentage, starting); a failure shows what
# went wrong in full.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
./scripts/setup.sh
stage "configuring the release build"
configure release
build release "building the game" --target zuzod
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  # No display: the bot plays the first stages and the first boss headless instead, and leaves a
  # picture of each try.
  folder="${ZUZOD_DEMO_DIR:-$PWD/demo}"
  echo "zuzod: no display found; the bot plays a few stages headless instead."
  build/release/zuzod --demo "$folder" "$@"
  echo "To play yourself, run ./scripts/play.sh on a machine with a display (or with DISPLAY set)."
  exit 0
fi
stage "starting the game"
exec build/release/zuzod "$@"
