#!/usr/bin/env bash
# Fetches the game's font, "Fredoka One" (OFL), from its npm package into $1.
# When the registry cannot be reached we say so, and the build uses a Debian font.
set -uo pipefail
dest="$1"
font_pkg="@expo-google-fonts/fredoka-one@0.2.3"
font_file="FredokaOne_400Regular.ttf"
mkdir -p "$dest"
[ -s "$dest/$font_file" ] && exit 0

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
if (cd "$tmp" && npm pack --silent "$font_pkg" >/dev/null 2>&1) \
   && tar -xzf "$tmp"/*.tgz -C "$tmp" "package/$font_file" 2>/dev/null; then
  cp "$tmp/package/$font_file" "$dest/$font_file"
  echo "setup: font Fredoka One fetched"
else
  echo "setup: could not fetch Fredoka One; the build falls back to DejaVu Sans Bold" >&2
fi
