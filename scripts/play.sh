#!/usr/bin/env bash
# Sets up, builds (release) and starts the game. Extra arguments go to the program. One line a
# stage (installing, configuring, building with its percentage, starting); a failure shows what
# went wrong in full.
set -euo pipefail
cd "$(dirname "$0")/.."

# Empty when the display that is set can be reached, else which one cannot. The game checks the
# same before it opens its window; checked here first, so a display that is not there does not
# cost a build to find out.
display_problem() {
  local why=""
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket="$WAYLAND_DISPLAY"
    [[ "$socket" == /* ]] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
    [ -S "$socket" ] && return 0
    why="the display '$WAYLAND_DISPLAY' (WAYLAND_DISPLAY) has no socket at $socket"
  fi
  if [ -n "${DISPLAY:-}" ]; then
    local host="${DISPLAY%%:*}" rest="${DISPLAY#*:}"
    local number="${rest%%.*}"
    if ! [[ "$number" =~ ^[0-9]+$ ]]; then
      why="${why:+$why, nor }the display '$DISPLAY' (DISPLAY) is not of the form [HOST]:N[.S]"
    elif [ -z "$host" ] || [ "$host" = unix ]; then
      [ -S "/tmp/.X11-unix/X$number" ] && return 0
      why="${why:+$why, nor }the display '$DISPLAY' (DISPLAY) has no X server socket /tmp/.X11-unix/X$number"
    else
      timeout 2 bash -c ": </dev/tcp/$host/$((6000 + number))" 2>/dev/null && return 0
      why="${why:+$why, nor }the display '$DISPLAY' (DISPLAY) cannot be reached at $host port $((6000 + number))"
    fi
  fi
  echo "$why"
}
if [[ " $* " != *" --headless "* ]] && problem="$(display_problem)" && [ -n "$problem" ]; then
  echo "zuzod: cannot open a window: $problem; unset it to let the bot play headless, or run with --headless" >&2
  exit 1
fi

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
