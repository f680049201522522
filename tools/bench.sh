#!/usr/bin/env bash
# Builds and runs the benchmarks: natively in an optimised build without
# sanitizers (build/bench), and the Windows build under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
HALVANE_NATIVE=0 bash tools/build.sh
if [ ! -f build/bench/build.ninja ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVANE_TESTS=OFF >/dev/null
fi
cmake --build build/bench -j"$(nproc)" --target bench_loadmenu bench_photo
echo "== native"
build/bench/bench/bench_loadmenu
build/bench/bench/bench_photo
echo "== Windows build under Wine"
export HALVANE_BUILD="$root/build/win"
# shellcheck source=wine-env.sh
. tools/wine-env.sh
trap halvane_wine_stop EXIT
if ! halvane_wine_start; then
  echo "bench: Wine could not be started for the Windows benchmarks" >&2
  exit 1
fi
"$HALVANE_WINE" build/win/bench/bench_loadmenu.exe
"$HALVANE_WINE" build/win/bench/bench_photo.exe
"$HALVANE_WINE" build/win/bench/bench_render.exe
"$HALVANE_WINE" build/win/bench/bench_editor.exe
"$HALVANE_WINE" build/win/bench/bench_player.exe
