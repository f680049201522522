#!/usr/bin/env bash
# Builds and runs the benchmarks: natively in an optimised build without
# sanitizers (build/bench), and the Windows build under Wine.
#   tools/bench.sh          all of them
#   tools/bench.sh player   only the player's (its size and its start), with an
#                           existing build/win: builds just what it needs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Starts Wine for the benchmarks named in $1; it is stopped on exit, or by
# halvane_wine_stop.
start_wine() {
  # shellcheck source=wine-env.sh
  . tools/wine-env.sh
  trap halvane_wine_stop EXIT
  if ! halvane_wine_start; then
    echo "bench: Wine could not be started for $1" >&2
    exit 1
  fi
}

# The player's start is timed on a screen of its own: a private Xvfb display with
# one Wine desktop, where nothing else covers the middle of the screen, in a
# prefix of its own so that no other Wine session is disturbed.
player_bench() {
  export HALVANE_BUILD="$root/build/win" HALVANE_XVFB=1 HALVANE_WINE_DESKTOP=1280x1024
  export HALVANE_WINEPREFIX="$root/build/win/wineprefix-startbench"
  start_wine "the player's start benchmark"
  echo "== the player's start, on a private Wine desktop"
  # The benchmark gives up on its own after 15 s without a menu; the limit here is
  # for a Wine that hangs.
  local rc=0
  timeout 300 "$HALVANE_WINE" build/win/bench/bench_player.exe || rc=$?
  halvane_wine_stop
  trap - EXIT
  if [ "$rc" != 0 ]; then
    if [ "$rc" = 124 ]; then echo "bench: bench_player did not finish within 300 s" >&2
    else echo "bench: bench_player failed (exit status $rc)" >&2; fi
    exit 1
  fi
}

if [ "${1:-}" = player ]; then
  if [ ! -f build/win/build.ninja ]; then
    echo "bench: no build/win yet; run tools/bench.sh (or tools/build.sh) once first" >&2
    exit 1
  fi
  cmake --build build/win -j"$(nproc)" --target bench_player
  player_bench
  exit 0
elif [ -n "${1:-}" ]; then
  echo "usage: tools/bench.sh [player]" >&2
  exit 2
fi

HALVANE_NATIVE=0 bash tools/build.sh
if [ ! -f build/bench/build.ninja ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVANE_TESTS=OFF >/dev/null
fi
cmake --build build/bench -j"$(nproc)" --target bench_loadmenu bench_photo bench_discimage
echo "== native"
build/bench/bench/bench_loadmenu
build/bench/bench/bench_photo
# Writes 700 MB of files and two images of them into the temporary folder and
# removes them afterwards; about 2.2 GB must be free there.
build/bench/bench/bench_discimage
echo "== Windows build under Wine"
export HALVANE_BUILD="$root/build/win"
start_wine "the Windows benchmarks"
"$HALVANE_WINE" build/win/bench/bench_loadmenu.exe
"$HALVANE_WINE" build/win/bench/bench_photo.exe
"$HALVANE_WINE" build/win/bench/bench_render.exe
# The editor's open, save, undo and redo, typing with its recovery copy, and the
# preview after each key (its ratios against a whole render of the same menu).
"$HALVANE_WINE" build/win/bench/bench_editor.exe
halvane_wine_stop
trap - EXIT
player_bench
