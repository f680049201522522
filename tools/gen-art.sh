#!/usr/bin/env bash
# Rebuilds the sound and icon generators with the host compiler and writes their
# output into resources/. Run it after changing tools/art/; the art tests fail
# until the files in resources/ match the generators again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
CXX=${CXX:-c++}
for gen in gensounds genicons; do
  "$CXX" -std=c++17 -O2 -Wall -Wextra -I"$root/tools/art" \
    "$root/tools/art/artgen.cpp" "$root/tools/art/$gen.cpp" -o "$out/$gen"
done
mkdir -p "$root/resources/sounds" "$root/resources/icons"
"$out/gensounds" "$root/resources/sounds"
"$out/genicons" "$root/resources/icons"
echo "Wrote $root/resources/sounds and $root/resources/icons"
