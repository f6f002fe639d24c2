#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release quendle game_data
exec "$root/build/release/apps/quendle/quendle" "$@"
