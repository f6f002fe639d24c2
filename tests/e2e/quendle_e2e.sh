#!/usr/bin/env bash
# The real game in a real window: logos, title, the intro, level 1 won by key presses, the end
# panel, level 2; then a second run whose title leads to world select, level 2 open. Every screen is written
# as a PNG to the output folder, and the save store and a few pixels of each screen are checked. A third
# run, with a level server on 127.0.0.1, goes from the title through the level browser into the
# editor, draws a level with the pointer, test-plays and wins it, saves and publishes it; a fourth
# loads it back; a fifth plays it from the browser to a win, whose record reaches the server. A sixth
# starts with world 1 complete and opens world 2's first level from level select, and a seventh, with
# worlds 1 to 4 complete, world 5's.
# Usage: quendle_e2e.sh <game binary> <level server binary> <output folder>
set -euo pipefail
game="$1"
server="$2"
out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$out"
mkdir -p "$out/home"

xvfb_pid=""
game_pid=""
server_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

. "$here/xvfb.sh"
start_xvfb 1280x720 "$out/xvfb.log"

# The game sees a real window and an empty home of its own; sound goes nowhere.
unset SDL_VIDEODRIVER QUENDLE_HEADLESS
export SDL_AUDIODRIVER=dummy HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share"
# SDL's D-Bus connection stays until exit, and its stacks cannot be told apart fast enough to suppress
# them; the headless tests check the game's own memory, so the window run skips the leak check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A screenshot as PPM (for the checks) and PNG (to look at).
shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null >"$out/$1.ppm"
  pnmtopng "$out/$1.ppm" >"$out/$1.png" 2>/dev/null
}
# A press held for about three frames: the character reads which keys are down once a frame.
. "$here/keys.sh"
store() { cat "$out"/home/.local/share/*/*/*.store 2>/dev/null || true; }

# Waits until the pixel at (x, y) of the screen has the colour (within a tolerance), or fails.
wait_for() {
  local name="$1" x="$2" y="$3" rgb="$4" seconds="$5"
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    shot "$name"
    if python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" "$rgb"; then return 0; fi
    sleep 0.25
  done
  echo "timed out waiting for $name: pixel ($x, $y) is not $rgb"
  python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" "$rgb" --print || true
  exit 1
}

# Waits until the pixel at (x, y) differs from that of an earlier screenshot, or fails.
wait_for_change() {
  local name="$1" x="$2" y="$3" before="$4" seconds="$5"
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    shot "$name"
    if python3 "$here/pixel.py" "$out/$name.ppm" "$x" "$y" --differs "$out/$before.ppm"; then return 0; fi
    sleep 0.25
  done
  echo "timed out waiting for $name: pixel ($x, $y) stays as in $before"
  exit 1
}

start_game() {
  "$game" >>"$out/game.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name Quendle 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the game opened no window"; exit 1; }
  xdotool windowfocus "$window" 2>/dev/null || true
}

stop_game() {
  kill -TERM "$game_pid" # the window system's quit: the game ends its loop and exits
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || { echo "the game exited with $rc"; cat "$out/game.log"; exit 1; }
}

BLUE=53A3B1 PURPLE=6C63AC
# ---- First run ----
start_game
wait_for 1-logos 640 5 "$BLUE" 30        # the logos' screen: its blue, then a logo in the middle
for _ in $(seq 40); do
  shot 1-logos
  python3 "$here/pixel.py" "$out/1-logos.ppm" 640 360 "$BLUE" || break
  sleep 0.1
done
python3 "$here/pixel.py" "$out/1-logos.ppm" 640 360 "$BLUE" && { echo "the logos showed no logo"; exit 1; }
wait_for 2-title 540 415 9E7FD7 30        # the title's Play button, the focus on it from the start
sleep 1.2                                 # keys count once the title has slid in
key space                                 # a first run: the intro before level 1
wait_for 3-intro 450 165 FFF8E6,F2EBDA 10 # inside its first caption board, clear of the rim
sleep 1.5                                 # keys count once the cutscene has faded in
shot 3-intro
for step in 2 3 4 5 6 7; do key space; sleep 0.5; shot "3-intro-$step"; done # the story, the controls, then level 1
wait_for 4-start-card 100 700 000000 10  # the start card over the hidden level
wait_for_change 5-level1 100 700 4-start-card 15 # the level's world behind it
sleep 2                                   # the play-in ends; keys count from then on
shot 5-level1
play_recording world1_level01
sleep 1.0
shot 6-level1-won
sleep 3.5                                 # two seconds in the exit, the play-out, the panel's drop-in
shot 7-end-panel
python3 "$here/pixel.py" "$out/7-end-panel.ppm" 640 250 6C63AC,7A70B8 ||
  { echo "no results card after the win"; exit 1; }
key space                                  # the panel's next button
sleep 1.5
shot 8-level2-card
sleep 3
shot 8-level2
key Escape                                # the pause screen over level 2
sleep 0.5
shot 8-level2-paused
store >"$out/store-after-run1.txt"
grep -q '"quendlefinal.0.0.complete":true' "$out/store-after-run1.txt" ||
  { echo "level 1 was not stored as complete"; cat "$out/store-after-run1.txt"; exit 1; }
grep -q '"quendlefinal.0.1.started":true' "$out/store-after-run1.txt" ||
  { echo "level 2 did not start"; cat "$out/store-after-run1.txt"; exit 1; }
stop_game

# ---- Second run: the progress is still there ----
start_game
wait_for 9-title-again 540 415 9E7FD7 30
sleep 1.2
key space
wait_for 10-world-again 1000 650 "$PURPLE" 10
sleep 2.5
shot 10-world-again
python3 "$here/pixel.py" "$out/10-world-again.ppm" 840 150 F4CD72 ||
  { echo "level 1 is not shown complete (gold) after it was won"; exit 1; }
python3 "$here/pixel.py" "$out/10-world-again.ppm" 920 150 75B3E8 ||
  { echo "level 2 is not shown open (blue) after level 1 was won"; exit 1; }
python3 "$here/pixel.py" "$out/10-world-again.ppm" 1000 150 BABEC9 ||
  { echo "level 3 is not shown locked (grey)"; exit 1; }
stop_game

# ---- The level server, for the runs from the third on ----
mkdir -p "$out/server"
echo "e2e:e2e-server-login" >"$out/server/login"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server" --database "$out/server/quendle.db" --login-file "$out/server/login" --port "$port" \
  >"$out/server/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.1)" 2>/dev/null && break
  sleep 0.1
done
export QUENDLE_SERVER="http://127.0.0.1:$port" QUENDLE_SERVER_LOGIN_FILE="$out/server/login"
# One value of the server's database.
stored() { python3 -c "import sqlite3, sys; r = sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone(); print(r[0] if r else '')" "$out/server/quendle.db" "$1"; }

# ---- Third run: the level editor, reached through the level browser ----
# The editor's layout is scaled to fit the 720 px stage: its grid's corner and cell size on screen.
GRID_X=198 GRID_Y=39 CELL=17.9
cell_x() { python3 -c "print(int($GRID_X + ($1 + 0.5) * $CELL))"; }
cell_y() { python3 -c "print(int($GRID_Y + ($1 + 0.5) * $CELL))"; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.2; }
paint() { # from cell ($1, $2) to cell ($3, $4)
  xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")"; sleep 0.1; xdotool mousedown 1; sleep 0.1
  xdotool mousemove "$(cell_x "$3")" "$(cell_y "$4")"; sleep 0.1; xdotool mouseup 1; sleep 0.2
}
level_file="$out/home/.local/share/Kelvorn/Quendle/e2e level.tmx"
start_game
wait_for 11-title-editor 540 415 9E7FD7 30
sleep 1.2
key Down; key Down; key Down; sleep 0.3     # from play down to the level editor's button
shot 11-title-editor
key space
sleep 2
shot 12-browser                              # nothing published yet: an empty list
click_at 864 80                              # the browser's level editor button
sleep 2
wait_for 13-editor "$(cell_x 10)" "$(cell_y 10)" FFFFFF 10
paint 0 6 8 6; paint 0 5 0 5; paint 8 5 8 5  # a floor with a wall at each end (the wall is picked)
click_at 1093 131                            # the edit panel
click_at 920 204; paint 1 5 1 5              # the player
click_at 978 204; paint 4 5 4 5              # an egg
click_at 1092 204; paint 7 5 7 5             # the exit
sleep 0.3
shot 14-editor-drawn
python3 "$here/pixel.py" "$out/14-editor-drawn.ppm" "$(cell_x 4)" "$(cell_y 6)" 999999 ||
  { echo "the floor was not painted"; exit 1; }
click_at 627 668                             # play the level
sleep 3
shot 15-testplay
key Right                                    # the player slides over the egg into the exit
sleep 4.5
shot 16-testplay-won
wait_for 17-editor-again "$(cell_x 4)" "$(cell_y 6)" 999999 15 # the end panel leads back to the editor
click_at 907 131                             # the file panel
click_at 1000 545                            # save: the level has no name yet, so the dialog asks
sleep 1
xdotool type --delay 60 "e2e level"
sleep 0.3
shot 18-save-dialog
key Return
sleep 0.5
shot 19-saved
[ -f "$level_file" ] || { echo "the level file was not written"; ls -la "$out/home/.local/share/Kelvorn/Quendle/"; exit 1; }
grep -q 'puffet.players.Player' "$level_file" || { echo "the level file lacks the player"; exit 1; }
click_at 1000 655                            # publish: the level is won and named
sleep 1
shot 19b-published
[ "$(stored "SELECT level_name FROM levels")" = "e2e level" ] || { echo "the level was not published"; exit 1; }
stop_game

# ---- Fourth run: the saved level loads again ----
start_game
wait_for 20-title-load 540 415 9E7FD7 30
sleep 1.2
key Down; key Down; key Down; sleep 0.3
key space
sleep 2
click_at 864 80
wait_for 21-editor-empty "$(cell_x 4)" "$(cell_y 6)" FFFFFF 10
click_at 1095 185                            # load: the panel opens on the first level file
sleep 1.5
shot 22-load-panel
click_at 864 608                             # its load button
sleep 0.5
wait_for 23-editor-loaded "$(cell_x 4)" "$(cell_y 6)" 999999 5
python3 "$here/pixel.py" "$out/23-editor-loaded.ppm" "$(cell_x 1)" "$(cell_y 5)" 9999FF,A3A3FF ||
  { echo "the loaded level lacks the player"; exit 1; }
stop_game

# ---- Fifth run: the published level, played from the browser ----
start_game
wait_for 24-title-shared 540 415 9E7FD7 30
sleep 1.2
key Down; key Down; key Down; sleep 0.3
key space
sleep 3
shot 25-browser-shared                       # the published level listed, opened and previewed
click_at 864 615                             # play it
wait_for 26-shared-card 100 700 000000 10
wait_for_change 26-shared-play 600 400 26-shared-card 15 # the level's floor behind the start card
sleep 2                                      # the play-in ends; keys count from then on
key Right
sleep 4.5
shot 27-shared-won
sleep 10
shot 28-browser-fastest                      # the end panel leads back: the level's fastest time
guid=$(stored "SELECT guid FROM levels")
[ "$(stored "SELECT level_guid FROM level_records WHERE did_complete = 1")" = "$guid" ] ||
  { echo "the shared level's record did not reach the server with its guid"; exit 1; }
stop_game
# ---- Sixth and seventh runs: the worlds before it complete, a world's first level chosen in level
# select (world 2, then world 5, the last) ----
# Usage: first_level_of_world <world number> <its button's y in world select> <first screenshot number>
first_level_of_world() {
  local world="$1" button_y="$2" n="$3"
  python3 - "$world" "$out"/home/.local/share/*/*/*.store <<'PY'
import json, sys
world, path = int(sys.argv[1]), sys.argv[2]
text = open(path, "rb").read().decode()
store = json.loads(text.split("\n", 1)[1])
for done in range(world - 1):
    for level in range(20):
        store["quendlefinal.%d.%d.started" % (done, level)] = True
        store["quendlefinal.%d.%d.complete" % (done, level)] = True
body = json.dumps(store, separators=(",", ":"), sort_keys=True).encode()
digest = 0xCBF29CE484222325
for byte in body:
    digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
open(path, "wb").write(b"QUENDLE-STORE 1 %d %016x\n" % (len(body), digest) + body)
PY
  start_game
  wait_for "$n-title-world$world" 540 415 9E7FD7 30
  sleep 1.2
  key space
  wait_for "$((n + 1))-worlds-open" 1000 650 "$PURPLE" 10
  sleep 2.5
  shot "$((n + 1))-worlds-open"
  click_at 320 "$button_y" # the world's button, below those of the worlds before it
  sleep 2
  shot "$((n + 2))-world$world-levels"
  click_at 840 168 # its level 1
  wait_for "$((n + 3))-world$world-card" 100 700 000000 10
  wait_for_change "$((n + 3))-world$world-level1" 100 700 "$((n + 3))-world$world-card" 15
  sleep 2
  shot "$((n + 3))-world$world-level1"
  store | grep -q "\"quendlefinal.$((world - 1)).0.started\":true" ||
    { echo "world $world's first level did not start"; store; exit 1; }
  stop_game
}
first_level_of_world 2 270 29
first_level_of_world 5 520 33
echo "e2e: all screens reached; screenshots in $out"
