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
  # No display: the bot plays a few stages headless instead, and leaves pictures and the chart
  # of its run (the chart needs python3-matplotlib, which only this demo installs).
  folder="${ZUZOD_DEMO_DIR:-$PWD/demo}"
  echo "zuzod: no display found; the bot plays a few stages headless instead."
  ./scripts/chart-tools.sh || echo "zuzod: no chart without python3-matplotlib; the pictures still come"
  build/release/zuzod --demo "$folder" "$@"
  echo "To play yourself, run ./scripts/play.sh on a machine with a display (or with DISPLAY set)."
  exit 0
fi
stage "starting the game"
exec build/release/zuzod "$@"
