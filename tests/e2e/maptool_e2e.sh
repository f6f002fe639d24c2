#!/usr/bin/env bash
# The map tool in a real window: opens a built-in map, picks a type in the Edit tab, drags out an
# object, test-runs the level and ends the run with Escape. Every step is written as a PNG to the
# output folder and checked by a few pixels.
# Usage: maptool_e2e.sh <map tool binary> <output folder>
set -euo pipefail
tool="$1"
out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$out"
mkdir -p "$out"

xvfb_pid=""
tool_pid=""
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null && wait "$tool_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

. "$here/xvfb.sh"
start_xvfb 1280x800 "$out/xvfb.log"
unset SDL_VIDEODRIVER QUENDLE_HEADLESS
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null >"$out/$1.ppm"
  pnmtopng "$out/$1.ppm" >"$out/$1.png" 2>/dev/null
}
. "$here/keys.sh"
# Waits until the pixel at (x, y) has the colour, or, with --differs, differs from an earlier shot.
wait_for() {
  local name="$1" x="$2" y="$3" check="$4" seconds="$5"
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    shot "$name"
    if [ "$check" = "${check#--}" ]; then
      python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" "$check" && return 0
    else
      python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" --differs "$out/${check#--}.ppm" && return 0
    fi
    sleep 0.25
  done
  echo "timed out waiting for $name: pixel ($x, $y) is not as expected"
  python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" 000000 --print || true
  exit 1
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

"$tool" "$here/../../assets/levels/world1_level03.tmx" >"$out/tool.log" 2>&1 &
tool_pid=$!
wait_for input 1100 500 EFEFEF 30       # the Input tab's panel beside the map
click 1129 20
wait_for edit 1110 12 C9DBEA 5          # the Edit tab pressed
click 1040 84                           # the list's second row: Star
xdotool mousemove 408 88 mousedown 1; sleep 0.2; xdotool mousemove 440 120; sleep 0.2; xdotool mouseup 1
wait_for placed 430 110 --edit 5        # a star dragged out beyond the map's right wall
click 1129 642                          # Render
wait_for render 694 726 --placed 10     # the test run covers the grid with the level
key Escape
wait_for editing 694 726 FFFFFF 5       # back on the grid
