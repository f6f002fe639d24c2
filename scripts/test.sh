#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UBSan and runs every test headless;
# then builds the level proofs (searches over every built-in level) optimised and runs them; then gives
# each reader of outside data a short fuzzing run (scripts/fuzz.sh SECONDS runs longer ones).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build/asan" --output-on-failure -j "$(nproc)"
"$root/scripts/build.sh" release level_proofs
ctest --test-dir "$root/build/release" --output-on-failure -j "$(nproc)" -L proofs
"$root/scripts/fuzz.sh" 5
