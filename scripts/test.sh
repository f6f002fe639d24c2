#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UBSan and runs every test headless;
# builds the level proofs (searches over every built-in level) optimised and runs them meanwhile, since
# they are long searches that need no sanitizers; then gives each reader of outside data a short fuzzing
# run (scripts/fuzz.sh SECONDS runs longer ones).
# The proofs and the fuzzing build run at the lowest priority beside the tests: the window tests press
# keys on a timetable and must not be starved, while the searches only need the cores left over. The
# window tests go side by side after the others, each with a virtual X server of its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release level_proofs
proofs_log="$root/build/release/proofs.log"
nice -n 19 ctest --test-dir "$root/build/release" --output-on-failure -j "$(nproc)" -L proofs >"$proofs_log" 2>&1 &
proofs=$!
fuzz_build=""
trap 'kill "$proofs" $fuzz_build 2>/dev/null || true' EXIT
"$root/scripts/build.sh" asan
fuzz_log="$root/build/fuzz-build.log"
QUENDLE_FUZZ_JOBS="${QUENDLE_FUZZ_JOBS:-$(nproc)}" nice -n 19 "$root/scripts/fuzz.sh" build >"$fuzz_log" 2>&1 &
fuzz_build=$!
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build/asan" --output-on-failure -j "$(nproc)" -LE window
ctest --test-dir "$root/build/asan" --output-on-failure -j 3 -L window
proofs_status=0
wait "$proofs" || proofs_status=$?
fuzz_status=0
wait "$fuzz_build" || fuzz_status=$?
trap - EXIT
if [ "$proofs_status" -ne 0 ]; then
  cat "$proofs_log"
  exit "$proofs_status"
fi
tail -n 4 "$proofs_log"
if [ "$fuzz_status" -ne 0 ]; then
  cat "$fuzz_log"
  exit "$fuzz_status"
fi
"$root/scripts/fuzz.sh" 5
