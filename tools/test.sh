#!/usr/bin/env bash
# Installs, builds and runs every test: the portable code natively under
# AddressSanitizer and UBSan, the Windows programs under Wine on a virtual X
# display, and a short run of every fuzz target. Ends with one summary line
# "N passed, M failed" and a non-zero exit status on any failure.
#   HALVANE_FUZZ_SECONDS  time for each fuzz target (default 30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! bash tools/build.sh; then
  echo "build: 0 passed, 1 failed"
  exit 1
fi

passed=0
failed=0
add_ctest_result() {  # ctest log
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  local f t
  f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  t=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  passed=$((passed + t - f))
  failed=$((failed + f))
}

logs="$root/build/test-logs"
mkdir -p "$logs"
jobs=$(nproc)

echo "== Native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/native --output-on-failure -j"$jobs" 2>&1 | tee "$logs/native.log"
add_ctest_result "$logs/native.log"

echo "== Distribution"
# The setup tests install what a user gets: the folder tools/dist.sh makes.
if HALVANE_RUN_BUILD="$root/build/win" bash tools/dist.sh >"$logs/dist.log" 2>&1; then
  echo "build/dist/Halvane made"
  passed=$((passed + 1))
else
  echo "Making the distribution failed:"; tail -n 20 "$logs/dist.log"
  failed=$((failed + 1))
fi

echo "== Windows tests under Wine"
# Four groups run side by side, each with its own Wine prefix and X display: the
# editor's tests (in two groups), setup's (which installs into a prefix made fresh
# for it), and all others. Most of their time is spent waiting for windows, so running them
# together takes little longer than the longest of them.
editor_tests='^(Editor|editor_logic[.])'
# The help viewer's and the road's tests take a third of the editor's time: a
# group of their own beside it.
editor_long_tests='^(EditorHelp|EditorRoad)[.]'
setup_tests='^SetupInstall[.]'
wine_group() {  # name, first display number, ctest arguments...
  local name=$1 display=$2
  shift 2
  export HALVANE_BUILD="$root/build/win" HALVANE_XVFB=1 HALVANE_WINE_DESKTOP=1280x1024
  export HALVANE_WINEPREFIX="$root/build/win/wineprefix-$name" HALVANE_XVFB_FIRST=$display
  # shellcheck source=wine-env.sh
  . tools/wine-env.sh
  if ! halvane_wine_start; then
    echo "Wine could not be started for the $name tests"
    return 1
  fi
  ctest --test-dir build/win --output-on-failure "$@"
  local rc=$?
  halvane_wine_stop
  return $rc
}
# The test lists are read from the programs once, before the groups read them
# side by side.
(wine_group others 99 -N) >"$logs/windows-discovery.log" 2>&1 || echo "Listing the Windows tests failed"
rm -rf "$root/build/win/wineprefix-setup"
(wine_group editor 89 -R "$editor_tests" -E "$editor_long_tests") >"$logs/windows-editor.log" 2>&1 &
editor_pid=$!
(wine_group editor-long 69 -R "$editor_long_tests") >"$logs/windows-editor-long.log" 2>&1 &
editor_long_pid=$!
(wine_group setup 79 -R "$setup_tests") >"$logs/windows-setup.log" 2>&1 &
setup_pid=$!
(wine_group others 99 -E "$editor_tests|$setup_tests") >"$logs/windows-others.log" 2>&1 &
others_pid=$!
wait "$editor_pid" || true
wait "$editor_long_pid" || true
wait "$setup_pid" || true
wait "$others_pid" || true
for group in others setup editor editor-long; do
  echo "-- $group"
  cat "$logs/windows-$group.log"
  add_ctest_result "$logs/windows-$group.log"
done

echo "== Fuzzing"
seconds=${HALVANE_FUZZ_SECONDS:-30}
corpus="$root/build/fuzz-corpus"
mkdir -p "$corpus/menu" "$corpus/bmp" "$corpus/package" "$corpus/photo"
# Small BMPs of the less common kinds (RLE, 5-6-5, the old core header) seed the
# picture readers.
cp tests/data/*.bmp "$corpus/bmp/" 2>/dev/null || true
cp tests/data/*.bmp "$corpus/photo/" 2>/dev/null || true
# The demo disc's menus (with flat pictures, so they stay small) seed the menu
# reader, and an autorun package of them behind a small stand-in player the
# package reader; the package is made beside the menus, where pack also leaves
# its Autorun.inf.
seed="$root/build/demo-seed"
build/native/tools/demodisc/demoseed "$seed" >/dev/null 2>&1 || true
cp "$seed/main.mng" "$seed/more.mng" "$corpus/menu/" 2>/dev/null || true
head -c 512 build/native/tools/demodisc/demoseed >"$seed/player.bin" 2>/dev/null || true
build/native/tools/mngtool pack --force --player "$seed/player.bin" "$seed/Autorun.exe" \
  "$seed/main.mng" "$seed/more.mng" >/dev/null 2>&1 && cp "$seed/Autorun.exe" "$corpus/package/demo.exe" || true
# Small photos of each kind the loader reads seed the photo loader.
if [ -x /usr/bin/convert ]; then
  p="$corpus/photo"
  /usr/bin/convert -size 24x16 gradient:orange-navy "$p/rgb.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -interlace JPEG "$p/progressive.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:white-black -colorspace Gray "$p/grey.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -colorspace CMYK "$p/cmyk.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -sampling-factor 2x2 -quality 60 "$p/subsampled.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -type TrueColor "BMP3:$p/rgb24.bmp" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy "PNG24:$p/rgb.png" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -colors 16 "PNG8:$p/palette.png" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -alpha set -channel A -evaluate set 50% "PNG32:$p/alpha.png" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -interlace PNG "$p/interlaced.png" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -orient RightTop "$p/turned.jpg" 2>/dev/null || true
  /usr/bin/convert -size 24x16 gradient:orange-navy -colors 16 -type Palette "BMP3:$p/pal.bmp" 2>/dev/null || true
fi
# The editor's settings file as a new editor writes it seeds the settings
# reader; style files made by mngtool from a plain and a photo skin the style
# file reader.
mkdir -p "$corpus/settings" "$corpus/style_file"
{
  printf '%s\r\n' 16777215 13948116 11184810 8355711 5592405 2763306 0 'C:\Halvane\' 'C:\Halvane\'
  for _ in $(seq 21); do printf '0\r\n'; done
  printf '%s\r\n' 0 0 1 0 1 -1 192 204 640 360 100 -1 0 ''
} >"$corpus/settings/default.ini"
build/native/tools/mngtool style --force resources/skins/skin00.bmp "$corpus/style_file/plain.hlvsty" >/dev/null 2>&1 || true
build/native/tools/mngtool style --force --from 9 resources/skins/skin09.bmp resources/skins/mask09.bmp \
  "$corpus/style_file/photo.hlvsty" >/dev/null 2>&1 || true
for t in fuzz_menu_reader fuzz_bmp fuzz_package fuzz_photo_load fuzz_settings fuzz_style_file; do
  dir="$corpus/${t#fuzz_}"
  [ "$t" = fuzz_menu_reader ] && dir="$corpus/menu"
  [ "$t" = fuzz_bmp ] && dir="$corpus/bmp"
  [ "$t" = fuzz_package ] && dir="$corpus/package"
  [ "$t" = fuzz_photo_load ] && dir="$corpus/photo"
  if build/native/fuzz/$t "$dir" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 >"$logs/$t.log" 2>&1; then
    echo "$t: $(grep -E 'stat::number_of_executed_units' "$logs/$t.log" | awk '{print $2}') runs, no finding"
    passed=$((passed + 1))
  else
    echo "$t: FINDING"; tail -n 40 "$logs/$t.log"
    failed=$((failed + 1))
  fi
done

echo
echo "all: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
