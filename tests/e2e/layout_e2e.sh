#!/usr/bin/env bash
# The real game full screen on virtual screens of several sizes and shapes, with and without a window
# manager: for each, the title, the settings, the end panel, a level's pause panel and world and level
# select are screenshot; their buttons are found by colour and must lie wholly inside the screen, and a
# click at a button's centre must open what that button opens.
# Usage: layout_e2e.sh <game binary> <output folder> <WxH[,WxH...]> <none|openbox>[,...]: every size with
# every manager; or layout_e2e.sh <game binary> <output folder> <WxH:manager[,WxH:manager...]>.
set -euo pipefail
game="$1"
out="$2"
sizes="${3//,/ }"
managers="${4:-}"
managers="${managers//,/ }"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$out"
mkdir -p "$out"

BLUE=53A3B1 PURPLE=6C63AC
xvfb_pid="" wm_pid="" game_pid=""
cleanup() {
  for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  game_pid="" wm_pid="" xvfb_pid=""
}
trap cleanup EXIT
fail() { echo "layout e2e, $case: $*"; exit 1; }

unset SDL_VIDEODRIVER QUENDLE_HEADLESS
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # SDL's D-Bus stays until exit

shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmdepth 255 >"$dir/$1.ppm"
  pnmtopng "$dir/$1.ppm" >"$dir/$1.png" 2>/dev/null
}
. "$here/keys.sh"
. "$here/xvfb.sh"
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
# The buttons of a screenshot in the palettes given, all inside the screen, at least `min` of them.
buttons() {
  python3 "$here/buttons.py" "$dir/$1.ppm" "$2" --min "${3:-1}" >"$dir/$1.buttons" 2>"$dir/$1.cut" ||
    fail "$1: $(cat "$dir/$1.cut")"
}
# The n-th button (1 = top left) of a screenshot's list: its centre as "x y".
centre() { sed -n "${2}p" "$dir/$1.buttons" | awk '{print $5, $6}'; }
# Waits until the screenshot's pixel is the colour.
wait_pixel() {
  local name="$1" x="$2" y="$3" rgb="$4" deadline=$((SECONDS + $5))
  while [ $SECONDS -lt $deadline ]; do
    shot "$name"
    python3 "$here/pixel.py" "$dir/$name.ppm" "$x" "$y" "$rgb" && return 0
    sleep 0.25
  done
  fail "timed out waiting for $name: ($x, $y) is $(python3 "$here/pixel.py" "$dir/$name.ppm" "$x" "$y" "$rgb" --print)"
}
# Waits until the screenshot shows at least `min` buttons of the palettes.
wait_buttons() {
  local name="$1" palettes="$2" min="$3" deadline=$((SECONDS + $4))
  while [ $SECONDS -lt $deadline ]; do
    shot "$name"
    python3 "$here/buttons.py" "$dir/$name.ppm" "$palettes" --min "$min" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  fail "timed out waiting for $min $palettes buttons on $name"
}

run_case() {
  local width="$1" height="$2" manager="$3"
  dir="$out/$case"
  mkdir -p "$dir/home"
  start_xvfb "${width}x${height}" "$dir/xvfb.log"
  if [ "$manager" = openbox ]; then
    openbox >"$dir/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  HOME="$dir/home" XDG_DATA_HOME="$dir/home/.local/share" "$game" >"$dir/game.log" 2>&1 &
  game_pid=$!
  local cx=$((width / 2)) bottom=$((height - 3)) right=$((width - 3)) middle=$((height / 2))

  # The title: five buttons (Play, Settings, Credits, Level Editor, Quit), the window over the screen.
  wait_buttons 1-title purple 5 40
  sleep 1.5
  shot 1-title
  buttons 1-title purple 5
  local geometry
  geometry=$(xdotool search --name Quendle getwindowgeometry 2>/dev/null | grep Geometry | head -1 | awk '{print $2}')
  [ "$geometry" = "${width}x${height}" ] || fail "the full-screen window is $geometry on a ${width}x${height} screen"
  click $(centre 1-title 2) # Settings: its lower part is purple
  wait_pixel 2-settings "$cx" "$bottom" "$PURPLE" 10
  sleep 1.5
  shot 2-settings
  buttons 2-settings purple,blue 6
  # Windowed and back to full screen: the pointer follows the picture through both switches.
  click $(tail -1 "$dir/2-settings.buttons" | awk '{print $5, $6}') # Window, the last button
  sleep 2
  shot 2-settings-windowed
  buttons 2-settings-windowed purple,blue 6
  geometry=$(xdotool search --name Quendle getwindowgeometry 2>/dev/null | grep Geometry | head -1 | awk '{print $2}')
  [ "$geometry" != "${width}x${height}" ] || fail "Window left the window over the whole screen"
  local full
  full=$(sed -n "$(($(wc -l <"$dir/2-settings-windowed.buttons") - 1))p" "$dir/2-settings-windowed.buttons" | awk '{print $5, $6}')
  click $full # Full Screen, the last but one
  sleep 2
  shot 2-settings-full
  buttons 2-settings-full purple,blue 6
  geometry=$(xdotool search --name Quendle getwindowgeometry 2>/dev/null | grep Geometry | head -1 | awk '{print $2}')
  [ "$geometry" = "${width}x${height}" ] || fail "Full Screen gave a window of $geometry on a ${width}x${height} screen"
  click $(centre 2-settings-full 1) # Back, top left
  wait_pixel 3-title-again "$cx" "$bottom" "$BLUE" 10
  wait_buttons 3-title-again purple 5 10
  sleep 1.5
  shot 3-title-again
  buttons 3-title-again purple 5
  click $(centre 3-title-again 1) # Play: the first start's intro
  local deadline=$((SECONDS + 15))
  until shot 4-intro && python3 "$here/pixel.py" "$dir/4-intro.ppm" --has FFF8E6 2000; do
    [ $SECONDS -lt $deadline ] || fail "Play did not open the intro"
    sleep 0.25
  done
  sleep 1.5
  for _ in 2 3 4 5 6 7; do key space; sleep 0.5; done # the story, the controls, then level 1
  sleep 8                                                # its start card and play-in
  # The recorded solution of level 1, then the end panel and its Next.
  play_recording world1_level01
  wait_buttons 5-end-panel blue 1 12
  sleep 1
  shot 5-end-panel
  buttons 5-end-panel blue 1
  click $(centre 5-end-panel 1)
  deadline=$((SECONDS + 5))
  while shot 6-next && python3 "$here/buttons.py" "$dir/6-next.ppm" blue >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "Next on the end panel did not go on"
    sleep 0.25
  done
  sleep 6 # level 2's start card and play-in

  # Level 2's pause panel: its Quit leads to level select, where level 2 is open.
  key Escape
  wait_buttons 7-pause purple 3 5
  sleep 0.5
  shot 7-pause
  buttons 7-pause purple 3
  click $(centre 7-pause 1) # Quit, top left
  wait_pixel 8-level-select "$right" "$middle" "$PURPLE" 10
  sleep 2.5
  shot 8-level-select
  buttons 8-level-select purple,blue,grey,gold 20
  python3 "$here/buttons.py" "$dir/8-level-select.ppm" blue >"$dir/8-open-levels.buttons" ||
    fail "no open level on level select"
  click $(centre 8-open-levels 1) # level 2, the one open and not yet won
  deadline=$((SECONDS + 8))
  while shot 9-level2 && python3 "$here/pixel.py" "$dir/9-level2.ppm" "$right" "$middle" "$PURPLE"; do
    [ $SECONDS -lt $deadline ] || fail "the open level's button did not start it"
    sleep 0.25
  done
  cleanup
  rm -f "$dir"/*.ppm
  echo "layout e2e, $case: every screen whole, every click where it points"
}

cases=""
for size in $sizes; do
  if [ -n "$managers" ]; then
    for manager in $managers; do cases="$cases $size:$manager"; done
  else
    cases="$cases $size"
  fi
done
for entry in $cases; do
  size="${entry%%:*}" manager="${entry#*:}"
  case="${size}-${manager}"
  run_case "${size%x*}" "${size#*x}" "$manager"
done
echo "layout e2e: all cases passed; screenshots in $out"
