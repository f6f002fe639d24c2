#!/bin/bash
# largest-level.sh GAME [SCREEN]: plays into world 1's level 19, the largest level, in the game's window under
# a virtual X server, the way a player gets there: a save with levels 1-18 complete, the title, Play, the
# level button. Prints the resident memory at the title, in the level select and in the level, and the
# frame times of the level (QUENDLE_FRAME_LOG). The button is clicked where a 1920x1080 screen shows it.
set -u
game=${1:?the game binary}
screen=${2:-1920x1080}
here=$(mktemp -d)
log=$here/frames.log
source "$(dirname "$0")/../../tests/e2e/xvfb.sh"
start_xvfb "$screen" "$here/xvfb.log"
export HOME=$here SDL_AUDIODRIVER=dummy QUENDLE_FRAME_LOG=1
store=$HOME/.local/share/Kelvorn/Quendle
mkdir -p "$store"
# The store's header: "QUENDLE-STORE 1 <body bytes> <FNV-1a 64 of the body>".
python3 - "$store/net.kelvorn.quendle2.store" <<'PY'
import json, sys
body = {"controlmode": "original", "exists": True, "quendlefinal.0.0.started": True}
body.update({f"quendlefinal.0.{i}.complete": True for i in range(18)})
text = json.dumps(body, separators=(",", ":")).encode()
h = 0xCBF29CE484222325
for b in text: h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
open(sys.argv[1], "wb").write(b"QUENDLE-STORE 1 %d %016x\n" % (len(text), h) + text)
PY
"$game" >> "$log" 2>&1 & pid=$!
resident() { echo "$1: $(awk '/VmRSS/ {printf "%.1f MiB", $2 / 1024}' /proc/$pid/status)"; }
sleep 9; resident title
xdotool key space; sleep 3; resident "level select"
xdotool mousemove 1499 827 click 1; sleep 8
echo "--- level" >> "$log"; sleep 4; resident "level 19"
kill -TERM $pid; wait $pid 2>/dev/null; kill $xvfb_pid
awk '/^--- level/ {on = 1} on && /frame [0-9]+:/ {for (i = 1; i <= NF; i++) if ($i == "total") print $(i + 1)}' "$log" |
  sort -n | awk '{v[NR] = $1} END {if (NR) printf "level frames: n=%d median=%.1f max=%.1f ms\n", NR, v[int((NR + 1) / 2)], v[NR]}'
rm -rf "$here"
