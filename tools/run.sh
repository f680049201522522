#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the main job: a sample menu
# is written by the Windows build and listed with mngtool under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
HALVANE_NATIVE=0 bash tools/build.sh

export HALVANE_BUILD="$root/build/win"
# shellcheck source=wine-env.sh
. tools/wine-env.sh
halvane_wine_start
trap halvane_wine_stop EXIT

out="$root/build/demo"
mkdir -p "$out"
"$HALVANE_WINE" build/win/tools/makesample.exe "Z:${out//\//\\}\\sample.mng"
"$HALVANE_WINE" build/win/tools/mngtool.exe dump "Z:${out//\//\\}\\sample.mng"
"$HALVANE_WINE" build/win/tools/mngtool.exe extract "Z:${out//\//\\}\\sample.mng" "Z:${out//\//\\}\\pictures"
