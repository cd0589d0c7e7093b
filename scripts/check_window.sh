#!/usr/bin/env bash
# Tries the real window the way a player meets it, in a virtual X display (Xvfb), once without a
# window manager and once under a small one (openbox): the window carries the desktop entry's
# class and its icon; --fullscreen on a landscape display shows the widest shape the art covers
# (3:4) in the middle, with plain bars of the backdrop's colour beside it; F11 goes back to a
# window; a window resized to a tall phone's shape is filled edge to edge; the size and
# fullscreen are remembered for the next start. Installs what it needs itself (not part of play or CI).
# Usage: scripts/check_window.sh [build/release/zuzod]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh openbox xdotool x11-utils x11-apps netpbm
program=${1:-build/release/zuzod}
if [ ! -x "$program" ]; then
  source scripts/lib/stages.sh
  configure release
  build release "building the game" --target zuzod
fi

work=$(mktemp -d /tmp/zuzod-window.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "check_window: $*" >&2; exit 1; }

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() { for _ in $(seq "$2"); do if eval "$1"; then return 0; fi; sleep 0.1; done; return 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for "xdpyinfo >/dev/null 2>&1" 50 || fail "Xvfb did not start"

# The colour of one pixel of the display, as "R G B".
pixel() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$1" -top "$2" -width 1 -height 1 | pnmnoraw | tail -n +4 | xargs; }

run_case() {
  local name=$1
  local home="$work/$name"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
    XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy "$program" --fullscreen >"$home/log" 2>&1 &
  local game=$!
  pids+=("$game")
  # The window of the desktop entry's class that carries the game's icon (SDL may make its
  # window again when it sets up its renderer).
  local window=""
  find_window() {
    for w in $(xdotool search --class org.zuzod.Zuzod 2>/dev/null); do
      if xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q "Icon (128 x 128)"; then window=$w; return 0; fi
    done
    return 1
  }
  wait_for find_window 300 || { cat "$home/log"; fail "$name: no window of the class org.zuzod.Zuzod with a 128 px icon"; }
  sleep 5  # the splash has faded in
  read -r w h < <(xwininfo -id "$window" | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w, h}')
  [ "$w" = 1280 ] && [ "$h" = 800 ] || fail "$name: --fullscreen gave a ${w}x${h} window on a 1280x800 display"
  # The widest layout, 1440x1920, in 1280x800: the picture is 600 wide in the middle (340..940).
  # The bars beside it are one plain colour top to bottom; the picture in the middle is drawn.
  local bar
  bar=$(pixel 10 10)
  [ "$bar" != "0 0 0" ] || fail "$name: the bars are black, not the backdrop's colour"
  for at in "100 400" "330 790" "1270 10" "1180 400" "950 790"; do
    # shellcheck disable=SC2086
    [ "$(pixel $at)" = "$bar" ] || fail "$name: the bars are not plain at $at ($(pixel $at), not $bar): the picture does not fit"
  done
  for at in "640 400" "345 400" "935 400"; do
    # shellcheck disable=SC2086
    [ "$(pixel $at)" != "$bar" ] || fail "$name: the picture is not drawn at $at"
  done
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"/tmp/zuzod-$name-fullscreen.png"

  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window" || true
  xdotool key --window "$window" F11
  wait_for "[ \"\$(xwininfo -id $window | awk '/Width:/{print \$2}')\" -lt 1280 ]" 50 ||
    fail "$name: F11 did not bring the window back from fullscreen"
  read -r w h < <(xwininfo -id "$window" | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w, h}')
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"/tmp/zuzod-$name-window.png"
  # A window of a 9:20 phone's shape is filled to its edges: no bar beside or above the picture.
  xdotool windowsize "$window" 342 760
  xdotool windowmove "$window" 0 0
  wait_for "[ \"\$(xwininfo -id $window | awk '/Height:/{print \$2}')\" = 760 ]" 50 || fail "$name: the window was not resized"
  sleep 1
  local x y
  read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/{x=$4}/Absolute upper-left Y:/{y=$4}END{print x, y}')
  for at in "$((x + 1)) $((y + 380))" "$((x + 340)) $((y + 380))" "$((x + 171)) $((y + 1))" "$((x + 171)) $((y + 758))"; do
    # shellcheck disable=SC2086
    [ "$(pixel $at)" != "$bar" ] || fail "$name: the tall window shows a bar at $at"
  done
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"/tmp/zuzod-$name-tall.png"
  kill -TERM "$game"
  wait "$game" || true
  grep -q '"fullscreen":false' "$home/config/zuzod/window.json" || fail "$name: the window was not remembered"
  echo "check_window: $name: fullscreen with the widest shape, F11 back to ${w}x${h}, a tall window filled, remembered: $(cat "$home/config/zuzod/window.json")"
}

run_case bare
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
run_case openbox
echo "check_window: pictures in /tmp/zuzod-{bare,openbox}-{fullscreen,window,tall}.png"
