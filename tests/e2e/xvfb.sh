# A virtual X server for the window tests, sourced by them. Xvfb picks a free display itself, so tests
# that start beside each other never race for one.
# start_xvfb WIDTHxHEIGHT LOG: starts it, waits until it takes clients, and sets xvfb_pid and DISPLAY.
start_xvfb() {
  local number
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$number" >"$2" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    grep -q '^[0-9]' "$number" && break
    sleep 0.1
  done
  export DISPLAY=":$(head -1 "$number")"
  rm -f "$number"
  [ "$DISPLAY" != ":" ] || { echo "the virtual X server did not start: $(cat "$2")"; exit 1; }
}
