#!/usr/bin/env bash
# Sets up, builds (release) and starts the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target zuzod >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "zuzod: no display found; run it headless instead: build/release/zuzod --headless --script FILE"
  exit 0
fi
exec build/release/zuzod "$@"
