#!/usr/bin/env bash
# Sets up, builds (release) and starts the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target zuzod >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  # No display: the bot plays the first stages and the first boss headless instead, and leaves a
  # picture of each try.
  folder="${ZUZOD_DEMO_DIR:-$PWD/demo}"
  echo "zuzod: no display found; the bot plays a few stages headless instead."
  build/release/zuzod --demo "$folder" "$@"
  echo "To play yourself, run ./scripts/play.sh on a machine with a display (or with DISPLAY set)."
  exit 0
fi
exec build/release/zuzod "$@"
