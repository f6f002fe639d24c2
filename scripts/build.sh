#!/usr/bin/env bash
# build.sh KIND [targets...]: configures and builds build/KIND, KIND being "release" or "asan".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:?release or asan}"; shift
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DQUENDLE_SANITIZE=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DQUENDLE_SANITIZE=ON -DQUENDLE_BENCH=OFF) ;;
  *) echo "build.sh: unknown kind $kind" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${flags[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/build/$kind" "${targets[@]}"
