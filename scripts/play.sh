#!/usr/bin/env bash
# Sets up, builds (release) and starts the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target zuzod >/dev/null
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
exec build/release/zuzod "$@"
