#!/usr/bin/env bash
# fuzz.sh SECONDS [target...]: builds the libFuzzer targets with clang into build/fuzz and runs them all
# at once for SECONDS, each on one core, from a seed corpus of the test fixtures, the built-in content and
# fuzz/seeds. `fuzz.sh build [target...]` only builds them.
# Inputs that crash are written to build/fuzz/findings/; the script then fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?seconds per target}"; shift
all=(fuzz_tmx_map fuzz_level_document fuzz_atlas fuzz_clip fuzz_save_store fuzz_http_reply)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_FUZZ=ON \
  -DQUENDLE_SANITIZE=OFF -DQUENDLE_TESTS=OFF -DQUENDLE_BENCH=OFF >/dev/null
cmake --build "$build" -j "${QUENDLE_FUZZ_JOBS:-6}" $(printf -- '--target %s ' "${targets[@]}")
[ "$seconds" != build ] || exit 0

# Seeds: the files of each reader's kind under the fixtures, the assets, the built sheets and fuzz/seeds.
seeds_of() {
  case "$1" in
    fuzz_tmx_map) find "$root/tests/fixtures" "$root/assets/levels" -name '*.tmx' ;;
    fuzz_level_document) find "$root/tests/fixtures" -name '*.z2d' ;;
    fuzz_atlas) find "$root/fuzz/seeds/atlas" "$root"/build/*/data/sheets -name '*.xml' 2>/dev/null || true ;;
    fuzz_clip) find "$root/assets/clips" "$root/tests/fixtures" -name '*.json' ;;
    fuzz_save_store) find "$root/fuzz/seeds/store" -type f ;;
    fuzz_http_reply) find "$root/fuzz/seeds/http" -type f ;;
  esac
}

# Each target fuzzes on one core of its own, all at once.
fuzz_one() {
  local target="$1" corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  seeds_of "$target" | while read -r seed; do cp -f "$seed" "$corpus/"; done
  # Sanitizer reports go to the log; only the verdict is shown.
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" "$corpus" >"$build/$target.log" 2>&1; then
    echo "fuzz.sh: $target FOUND A FAULT (see $build/$target.log and $build/findings/)" >&2
    return 1
  fi
  echo "fuzz.sh: $target for ${seconds}s: $(tail -n 1 "$build/$target.log")"
}

mkdir -p "$build/findings"
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit $failed
