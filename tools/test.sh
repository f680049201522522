#!/usr/bin/env bash
# Installs, builds and runs every test: the portable code natively under
# AddressSanitizer and UBSan, the Windows programs under Wine on virtual X
# displays, and a short run of every fuzz target. Ends with one summary line
# "all: N passed, S skipped, M failed" and a non-zero exit status on any failure;
# a skipped test is a failure unless allowed_skips below names it with a reason.
#   HALVANE_FUZZ_SECONDS     time for each fuzz target (default 30)
#   HALVANE_TEST_TIME_SCALE  how much longer than usual every wait may take (default 1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Tests that may skip themselves on this machine, "Suite.Name|why". Keep it short:
# a test that cannot apply somewhere is compiled only where it applies.
allowed_skips=(
)

started=$SECONDS
phase_start=$SECONDS
phase() {  # title: ends the phase before with its time
  echo "   ($((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
  echo "== $1"
}

echo "== Build"
if ! bash tools/build.sh; then
  echo "The build failed"
  echo
  echo "all: 0 passed, 0 skipped, 1 failed"
  exit 1
fi

passed=0
skipped=0
failed=0
problems=()
# Adds a ctest run to the counts, from the JUnit file it wrote: a test that ran
# and passed, one that failed, and one that skipped itself (allowed only when
# allowed_skips names it); the failures and skips, with their reasons, go to the
# list printed at the end.
add_ctest_result() {  # what, ctest log, JUnit file
  local what=$1 log=$2 junit=$3 counts line
  if [ ! -s "$junit" ]; then
    if grep -q '^No tests were found' "$log"; then
      problems+=("$what: no tests were found")
    else
      problems+=("$what: ctest ended without its results (see $log)")
    fi
    failed=$((failed + 1))
    return
  fi
  counts=$(ALLOWED="$(printf '%s\n' "${allowed_skips[@]+"${allowed_skips[@]}"}")" python3 - "$junit" <<'PY'
import os, re, sys
import xml.etree.ElementTree as ET
allowed = {line.split("|", 1)[0] for line in os.environ["ALLOWED"].splitlines() if line.strip()}
passed = skipped = failed = 0
problems = []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    name, status = case.get("name"), case.get("status")
    out = case.findtext("system-out") or ""
    if status == "run":
        passed += 1
    elif case.find("skipped") is not None:
        m = re.search(r"Skipped\n(.*)", out)
        reason = m.group(1).strip() if m else "no reason given"
        if name in allowed:
            skipped += 1
        else:
            failed += 1
            problems.append(f"{name} was skipped: {reason}")
    else:
        failed += 1
        problems.append(f"{name} {'failed' if status == 'fail' else 'did not run (' + str(status) + ')'}")
print(passed, skipped, failed)
for p in problems:
    print(p)
PY
) || { problems+=("$what: its results could not be read ($junit)"); failed=$((failed + 1)); return; }
  local n_passed n_skipped n_failed
  read -r n_passed n_skipped n_failed <<<"$(head -n 1 <<<"$counts")"
  passed=$((passed + n_passed)); skipped=$((skipped + n_skipped)); failed=$((failed + n_failed))
  while IFS= read -r line; do
    [ -n "$line" ] && problems+=("$what: $line")
  done < <(tail -n +2 <<<"$counts")
}

logs="$root/build/test-logs"
mkdir -p "$logs"
jobs=$(nproc)
export HALVANE_BUILD="$root/build/win"
# shellcheck source=wine-env.sh
. tools/wine-env.sh

# Every prefix of this run is a copy of one booted once, so that no prefix has its
# first boot while other groups are starting theirs. It is made while the native
# tests run.
export HALVANE_WINE_TEMPLATE="$root/build/win/wineprefix-template"
# Every group draws on a shared Wine desktop of this size, which the prefix has
# from its first boot.
desktop=1280x1024
(HALVANE_WINE_DESKTOP=$desktop halvane_wine_template "$HALVANE_WINE_TEMPLATE") >"$logs/wine-template.log" 2>&1 &
template_pid=$!

phase "Native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
rm -f "$logs/native.xml"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/native --output-on-failure -j"$jobs" --output-junit "$logs/native.xml" 2>&1 |
  tee "$logs/native.log" || true
add_ctest_result native "$logs/native.log" "$logs/native.xml"

if ! wait "$template_pid"; then
  echo "The Wine prefix for the Windows tests could not be made:"
  cat "$logs/wine-template.log"
fi

phase "Distribution"
# The setup tests install what a user gets: the folder tools/dist.sh makes.
if HALVANE_RUN_BUILD="$root/build/win" bash tools/dist.sh >"$logs/dist.log" 2>&1; then
  echo "build/dist/Halvane made"
  passed=$((passed + 1))
else
  echo "Making the distribution failed:"; tail -n 20 "$logs/dist.log"
  problems+=("distribution: tools/dist.sh failed (see $logs/dist.log)")
  failed=$((failed + 1))
fi

# Each group of Windows tests has its own Wine prefix and X display, so groups run
# side by side; whatever a group started is stopped when it ends, however it ends.
wine_group() {  # name, first display number, ctest arguments...
  local name=$1 display=$2
  shift 2
  export HALVANE_XVFB=1 HALVANE_WINE_DESKTOP=$desktop
  export HALVANE_WINEPREFIX="$root/build/win/wineprefix-$name" HALVANE_XVFB_FIRST=$display
  # shellcheck source=wine-env.sh
  . tools/wine-env.sh
  trap halvane_wine_stop EXIT
  if ! halvane_wine_start; then
    echo "Wine could not be started for the $name tests"
    return 1
  fi
  # What a killed test of an earlier run may have left in the prefix goes first.
  # shellcheck source=wine-test-state.sh
  . tools/wine-test-state.sh
  if ! halvane_reset_test_state; then
    echo "The $name tests' prefix could not be put back to its usual state"
    return 1
  fi
  ctest --test-dir build/win --output-on-failure "$@"
}
run_group() {  # name, display, ctest arguments...: runs one group into its log
  local name=$1
  rm -f "$logs/windows-$name.xml"
  (wine_group "$@" --output-junit "$logs/windows-$name.xml") >"$logs/windows-$name.log" 2>&1 || true
}

phase "Windows tests under Wine: programs that open no window"
# These share one prefix and run one at a time: side by side, a program twice
# ended at once with no output (once in each of two runs), which nothing else
# showed. ctest also reads here the test lists of all the programs, which the
# groups below then read side by side.
run_group others 99 -LE window -j1
cat "$logs/windows-others.log"
add_ctest_result "windows (no window)" "$logs/windows-others.log" "$logs/windows-others.xml"
mv "$logs/windows-others.log" "$logs/windows-nowindow.log"
mv "$logs/windows-others.xml" "$logs/windows-nowindow.xml"

phase "Windows tests under Wine: five groups with windows, side by side"
# Most of their time is spent waiting for windows, so running them together takes
# little longer than the longest of them.
editor_tests='^(Editor|editor_logic[.])'
# The editor's window tests take three groups of about the same length: the
# documents' (open, save, the questions before a document is replaced); the help
# viewer's, the road's, the wizards', the recovery copy's, the session's end and
# the longest of the documents' (the saves that do not happen); and the rest.
editor_long_tests='^(EditorHelp|EditorRoad|EditorAutorunWizard|EditorCommandWizard|EditorRecovery|EditorSessionEnd)[.]|^EditorDocument[.]CommandsStopWhenTheSaveDoesNotHappen$'
editor_document_tests='^EditorDocument[.]'
setup_tests='^SetupInstall[.]'
# Setup installs into a prefix made fresh for each run.
rm -rf "$root/build/win/wineprefix-setup"
run_group editor 89 -L window -R "$editor_tests" -E "$editor_long_tests|$editor_document_tests" &
editor_pid=$!
run_group editor-documents 59 -L window -R "$editor_document_tests" -E "$editor_long_tests" &
editor_documents_pid=$!
run_group editor-long 69 -L window -R "$editor_long_tests" &
editor_long_pid=$!
run_group setup 79 -L window -R "$setup_tests" &
setup_pid=$!
run_group others 99 -L window -E "$editor_tests|$setup_tests" &
others_pid=$!
wait "$editor_pid" "$editor_documents_pid" "$editor_long_pid" "$setup_pid" "$others_pid" || true
for group in others setup editor editor-documents editor-long; do
  echo "-- $group"
  cat "$logs/windows-$group.log"
  add_ctest_result "windows ($group)" "$logs/windows-$group.log" "$logs/windows-$group.xml"
done

phase "Fuzzing"
seconds=${HALVANE_FUZZ_SECONDS:-30}
corpus="$root/build/fuzz-corpus"
mkdir -p "$corpus/menu" "$corpus/bmp" "$corpus/package" "$corpus/photo"
# Small BMPs of the less common kinds (RLE, 5-6-5, the old core header) seed the
# picture readers.
cp tests/data/*.bmp "$corpus/bmp/"
cp tests/data/*.bmp "$corpus/photo/"
# The demo disc's menus (with flat pictures, so they stay small) seed the menu
# reader, and an autorun package of them behind a small stand-in player the
# package reader; the package is made beside the menus, where pack also leaves
# its Autorun.inf.
seed="$root/build/demo-seed"
seeded() {  # what, command...: a seed that cannot be made is a failure, said
  local what=$1
  shift
  if ! "$@" >>"$logs/fuzz-seeds.log" 2>&1; then
    problems+=("fuzzing: the seed $what could not be made (see $logs/fuzz-seeds.log)")
    failed=$((failed + 1))
  fi
}
: >"$logs/fuzz-seeds.log"
seeded "demo menus" build/native/tools/demodisc/demoseed "$seed"
seeded "menus copied" cp "$seed/main.mng" "$seed/more.mng" "$corpus/menu/"
head -c 512 build/native/tools/demodisc/demoseed >"$seed/player.bin"
seeded "package" build/native/tools/mngtool pack --force --player "$seed/player.bin" "$seed/Autorun.exe" \
  "$seed/main.mng" "$seed/more.mng"
seeded "package copied" cp "$seed/Autorun.exe" "$corpus/package/demo.exe"
# Small photos of each kind the loader reads seed the photo loader.
p="$corpus/photo"
for photo in "rgb.jpg|-size 24x16 gradient:orange-navy" \
             "progressive.jpg|-size 24x16 gradient:orange-navy -interlace JPEG" \
             "grey.jpg|-size 24x16 gradient:white-black -colorspace Gray" \
             "cmyk.jpg|-size 24x16 gradient:orange-navy -colorspace CMYK" \
             "subsampled.jpg|-size 24x16 gradient:orange-navy -sampling-factor 2x2 -quality 60" \
             "BMP3:rgb24.bmp|-size 24x16 gradient:orange-navy -type TrueColor" \
             "PNG24:rgb.png|-size 24x16 gradient:orange-navy" \
             "PNG8:palette.png|-size 24x16 gradient:orange-navy -colors 16" \
             "PNG32:alpha.png|-size 24x16 gradient:orange-navy -alpha set -channel A -evaluate set 50%" \
             "interlaced.png|-size 24x16 gradient:orange-navy -interlace PNG" \
             "turned.jpg|-size 24x16 gradient:orange-navy -orient RightTop" \
             "BMP3:pal.bmp|-size 24x16 gradient:orange-navy -colors 16 -type Palette"; do
  out=${photo%%|*}
  case $out in *:*) out="${out%%:*}:$p/${out#*:}" ;; *) out="$p/$out" ;; esac
  # shellcheck disable=SC2086
  seeded "photo ${photo%%|*}" /usr/bin/convert ${photo#*|} "$out"
done
# The editor's settings file as a new editor writes it seeds the settings
# reader; style files made by mngtool from a plain and a photo skin the style
# file reader.
mkdir -p "$corpus/settings" "$corpus/style_file"
{
  printf '%s\r\n' 16777215 13948116 11184810 8355711 5592405 2763306 0 'C:\Halvane\' 'C:\Halvane\'
  for _ in $(seq 21); do printf '0\r\n'; done
  printf '%s\r\n' 0 0 1 0 1 -1 192 204 640 360 100 -1 0 ''
} >"$corpus/settings/default.ini"
seeded "plain style" build/native/tools/mngtool style --force resources/skins/skin00.bmp \
  "$corpus/style_file/plain.hlvsty"
seeded "photo style" build/native/tools/mngtool style --force --from 9 resources/skins/skin09.bmp \
  resources/skins/mask09.bmp "$corpus/style_file/photo.hlvsty"
# The small text files read from places others write to (the first byte picks
# the reader: Autorun.inf, the glyph's text, err.txt, recent menus, autorun
# choices), a recovery copy (the demo menu and its trailer) and a setup.log.
mkdir -p "$corpus/text_files" "$corpus/recovery_copy" "$corpus/setup_log"
printf '\000[autorun]\r\nopen=Autorun.exe\r\nicon=Autorun.exe\r\n' >"$corpus/text_files/autorun.inf"
printf '\001glyph.bmp\r\n' >"$corpus/text_files/glyph.txt"
printf '\002True\r\nFalse\r\n1\r\n' >"$corpus/text_files/err.txt"
printf '\003C:\\Menus\\main.mng\r\nD:\\more.mng\r\n' >"$corpus/text_files/recent.txt"
printf '\004C:\\Disc\\|main.mng|main.mng|more.mng\r\n' >"$corpus/text_files/choices.txt"
seeded "recovery copy" python3 -c 'import struct, sys
text = b"main.mng\r\nC:\\Menus\\\r\n1700000000000\r\n"
menu = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(menu + text + struct.pack("<I", len(text)) + b"HLVR")' \
  "$seed/main.mng" "$corpus/recovery_copy/copy.mng"
printf '%s\r\n' 'Installation Path: C:\Program Files\Halvane' \
  'Created folder (1): C:\Program Files\Halvane' \
  'Created file (1): C:\Program Files\Halvane\Halvane.exe' \
  'Created file (2): C:\Program Files\Halvane\..\..\Windows\win.ini' >"$corpus/setup_log/setup.log"
# A picture record of a few megabytes: the amplification cases (a record claiming
# a picture far larger than its data) lie beyond the 64 KB the other runs try.
mkdir -p "$corpus/menu_large"
seeded "large menu" python3 - "$seed/main.mng" "$corpus/menu_large/large.mng" <<'PY'
import struct, sys, zlib
menu = open(sys.argv[1], 'rb').read()
at, buttons = 11, menu[8]
for _ in range(51 + 10 * buttons):  # the typed fields, to the first picture
    kind, word = menu[at], struct.unpack_from('<i', menu, at + 1)[0]
    at += 5 + (1 if kind == 1 else 4 if kind in (2, 3) else word)
packed = zlib.compress(bytes(2048 * 512 * 4), 9)
record = bytes([5, 1, 0, 0]) + struct.pack('<iiiii', 0, 2048, 512, 4 + len(packed), 2048 * 512 * 4) + packed
claim = bytes([5, 1, 0, 0]) + struct.pack('<iiiii', 0, 16384, 16384, 4 + 3 * 2**20, 2**30) + bytes(3 * 2**20)
open(sys.argv[2], 'wb').write(menu[:at] + record + claim)
PY
fuzz() {  # target [corpus name] [max length]: runs it for the time given, into its log
  local t=$1 dir
  case $t in
    fuzz_menu_reader) dir="$corpus/menu" ;;
    *) dir="$corpus/${t#fuzz_}" ;;
  esac
  [ -n "${2:-}" ] && dir="$corpus/$2"
  mkdir -p "$dir"
  build/native/fuzz/$t "$dir" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${3:-65536}" \
    -print_final_stats=1 >"$logs/$t${2:+-$2}.log" 2>&1
}
fuzz_report() {  # target, status
  if [ "$2" = 0 ]; then
    echo "$1: $(grep -E 'stat::number_of_executed_units' "$logs/$1.log" | awk '{print $2}') runs, no finding"
    passed=$((passed + 1))
  else
    echo "$1: FINDING"; tail -n 40 "$logs/$1.log"
    problems+=("fuzzing: $1 found a fault (see $logs/$1.log)")
    failed=$((failed + 1))
  fi
}
# Two targets at a time, one a core.
targets=(fuzz_menu_reader fuzz_bmp fuzz_package fuzz_photo_load fuzz_settings fuzz_style_file fuzz_text_files
         fuzz_recovery_copy fuzz_setup_log)
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  a=${targets[i]} b=${targets[i + 1]:-}
  status_a=0 status_b=0
  fuzz "$a" &
  pid_a=$!
  if [ -n "$b" ]; then fuzz "$b" & pid_b=$!; fi
  wait "$pid_a" || status_a=$?
  fuzz_report "$a" "$status_a"
  if [ -n "$b" ]; then
    wait "$pid_b" || status_b=$?
    fuzz_report "$b" "$status_b"
  fi
done
# The menu reader once more on records of a few megabytes, for a third of the
# time: each run unpacks up to megabytes.
status=0
all_seconds=$seconds
seconds=$(((seconds + 2) / 3))
fuzz fuzz_menu_reader menu_large 4194304 || status=$?
seconds=$all_seconds
if [ "$status" = 0 ]; then
  echo "fuzz_menu_reader (records of megabytes): $(grep -E 'stat::number_of_executed_units' "$logs/fuzz_menu_reader-menu_large.log" | awk '{print $2}') runs, no finding"
  passed=$((passed + 1))
else
  echo "fuzz_menu_reader (records of megabytes): FINDING"; tail -n 40 "$logs/fuzz_menu_reader-menu_large.log"
  problems+=("fuzzing: fuzz_menu_reader found a fault in records of megabytes (see $logs/fuzz_menu_reader-menu_large.log)")
  failed=$((failed + 1))
fi
echo "   ($((SECONDS - phase_start)) s)"

echo
if [ ${#problems[@]} -gt 0 ]; then
  echo "What failed:"
  printf '  %s\n' "${problems[@]}"
fi
echo "Took $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s."
echo "all: $passed passed, $skipped skipped, $failed failed"
[ "$failed" -eq 0 ]
