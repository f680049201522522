#!/usr/bin/env bash
# Rebuilds the sound, icon and skin generators with the host compiler and writes
# their output into resources/. Run it after changing tools/art/; the art tests fail
# until the files in resources/ match the generators again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
CXX=${CXX:-c++}
for gen in GenSounds:gensounds GenIcons:genicons; do
  "$CXX" -std=c++17 -O2 -Wall -Wextra -I"$root/tools/art" \
    "$root/tools/art/ArtGen.cpp" "$root/tools/art/${gen%%:*}.cpp" -o "$out/${gen#*:}"
done
# The skins take the values of their settings pixels from the editor's style table.
"$CXX" -std=c++17 -O2 -Wall -Wextra -ffp-contract=off -I"$root/tools/art" -I"$root/style" -I"$root/core" \
  "$root/tools/art/ArtGen.cpp" "$root/tools/art/SkinGen.cpp" "$root/style/BuiltInStyles.cpp" \
  "$root/tools/art/GenSkins.cpp" -o "$out/genskins"
mkdir -p "$root/resources/sounds" "$root/resources/icons" "$root/resources/skins"
"$out/gensounds" "$root/resources/sounds"
"$out/genicons" "$root/resources/icons"
"$out/genskins" "$root/resources/skins"
echo "Wrote $root/resources/sounds, $root/resources/icons and $root/resources/skins"
# The editor's own pictures share the skins' BMP writer.
"$CXX" -std=c++17 -O2 -Wall -Wextra -ffp-contract=off -I"$root/tools/art" -I"$root/style" -I"$root/core" \
  "$root/tools/art/ArtGen.cpp" "$root/tools/art/SkinGen.cpp" "$root/style/BuiltInStyles.cpp" \
  "$root/tools/art/EditorArtGen.cpp" "$root/tools/art/GenEditorArt.cpp" -o "$out/geneditorart"
mkdir -p "$root/resources/editor"
"$out/geneditorart" "$root/resources/editor"
echo "Wrote $root/resources/editor"
