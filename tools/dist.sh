#!/usr/bin/env bash
# Makes the distribution: build/dist/Halvane/ with the six files a user gets, and
# the same folder zipped as build/dist/Halvane-VERSION.zip:
#   Halvane Software Setup.exe  Halvane Menu Editor.exe  Halvane Help.chm
#   Halvane Online.url          Sample Menu.exe          Read Me.txt
# Builds the Windows programs (as tools/run.sh does), compiles the help with
# tools/build-help.sh, and makes "Sample Menu.exe" under Wine: samplemenu.exe
# writes sample.mng, mngtool.exe renders it with a built-in style and packs it
# behind the player. Then it checks what it assembled and zips it. Safe to run
# again: every output is made anew. Parts of the work stay in build/dist/work.
#   HALVANE_RUN_BUILD   a Windows build folder to use instead of building build/win
#   HALVANE_WINEPREFIX  the Wine prefix (default: a prefix of its own in the build
#                       folder, so that a test run in the build's prefix goes on
#                       undisturbed)
set -Eeuo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

die() {
  echo "dist: $*" >&2
  exit 1
}
# Whatever else fails says where, instead of ending the script in silence.
trap 'echo "dist: failed (exit status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR

# The style the sample menu is rendered in: 6 is "Blue Ribbon".
sample_style=6

dist="$root/build/dist"
out="$dist/Halvane"
work="$dist/work"
files=("Halvane Help.chm" "Halvane Menu Editor.exe" "Halvane Online.url" "Sample Menu.exe"
       "Halvane Software Setup.exe" "Read Me.txt")

version=$(sed -n 's/^#define HALVANE_VER_TEXT "\(.*\)"[[:space:]]*$/\1/p' core/Version.h)
[ -n "$version" ] || die "no HALVANE_VER_TEXT in core/Version.h"
[ -f tools/build-help.sh ] || die "tools/build-help.sh is missing: the help (Halvane Help.chm) cannot be compiled"

if [ -n "${HALVANE_RUN_BUILD:-}" ]; then
  build=$(cd "$HALVANE_RUN_BUILD" 2>/dev/null && pwd) || die "HALVANE_RUN_BUILD=$HALVANE_RUN_BUILD is not a folder"
else
  HALVANE_NATIVE=0 bash tools/build.sh || die "building the Windows programs failed (tools/build.sh)"
  build="$root/build/win"
fi
command -v zip >/dev/null 2>&1 || die "zip is not installed; tools/install-deps.sh installs it"

editor_exe="$build/editor/Halvane Menu Editor.exe"
setup_exe="$build/setup/Halvane Software Setup.exe"
url_file="$build/dist-files/Halvane Online.url"
mngtool="$build/tools/mngtool.exe"
samplemenu="$build/tools/samplemenu/samplemenu.exe"
[ -s "$editor_exe" ] || die "the menu editor is not built: no $editor_exe"
[ -s "$setup_exe" ] || die "the setup program is not built: no $setup_exe"
[ -s "$url_file" ] || die "no $url_file: configure $build again (cmake writes it)"
[ -s "$mngtool" ] || die "mngtool is not built: no $mngtool"
[ -s "$samplemenu" ] ||
  die "samplemenu is not built: no $samplemenu (cmake --build $build --target samplemenu)"

rm -rf "$out" "$work"
rm -f "$dist"/Halvane-*.zip
mkdir -p "$out" "$work"

echo "== Help"
# The help names the web address the build was configured with.
web_address=$(sed -n 's/^HALVANE_WEB_ADDRESS:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
HALVANE_WEB_ADDRESS=${web_address:-https://www.halvane.example/} bash tools/build-help.sh "$work/help" || die "compiling the help failed (tools/build-help.sh)"
[ -s "$work/help/Halvane Help.chm" ] || die "tools/build-help.sh wrote no $work/help/Halvane Help.chm"

export HALVANE_BUILD="$build"
export HALVANE_WINEPREFIX="${HALVANE_WINEPREFIX:-$build/wineprefix-dist}"
# shellcheck source=wine-env.sh
. tools/wine-env.sh
trap halvane_wine_stop EXIT
# Called as a condition: its steps may fail harmlessly (a server that already runs,
# a registry value that is not there), which must not end this script.
if ! halvane_wine_start; then die "Wine could not be started (prefix $WINEPREFIX)"; fi

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
# Wine's console programs end their lines with CR LF.
unix_lines() { tr -d '\r'; }

echo "== Sample menu (style $sample_style)"
"$HALVANE_WINE" "$samplemenu" "$(winpath "$work")" </dev/null | unix_lines ||
  die "samplemenu.exe could not write $work/sample.mng"
"$HALVANE_WINE" "$mngtool" render --style "$sample_style" "$(winpath "$work/sample.mng")" \
  "$(winpath "$work/sample.mng")" </dev/null | unix_lines || die "mngtool.exe could not render $work/sample.mng"
# pack also writes an Autorun.inf beside the program, which stays in the work folder.
"$HALVANE_WINE" "$mngtool" pack --force "$(winpath "$work/Sample Menu.exe")" "$(winpath "$work/sample.mng")" \
  </dev/null | unix_lines || die "mngtool.exe could not pack $work/Sample Menu.exe"

echo "== Assembling $out"
cp "$work/help/Halvane Help.chm" "$out/" || die "cannot copy the help into $out"
cp "$editor_exe" "$out/" || die "cannot copy the menu editor into $out"
cp "$url_file" "$out/" || die "cannot copy the Internet shortcut into $out"
cp "$work/Sample Menu.exe" "$out/" || die "cannot copy the sample menu into $out"
cp "$setup_exe" "$out/" || die "cannot copy the setup program into $out"
web=$(sed -n 's/^URL=//p' "$url_file" | tr -d '\r')
readme=(
  "Halvane $version"
  ""
  "Halvane makes graphic autorun menus for CDs and USB sticks."
  ""
  "To install Halvane:"
  ""
  "1. Copy this whole folder to a place on your computer where you can write"
  "   files, for example your desktop or a USB stick. Setup first writes its log"
  "   (setup.log) into the folder it runs from, so it cannot run from a CD or a"
  "   read-only folder."
  "2. In the copied folder, run \"Halvane Software Setup.exe\" and follow its steps."
  ""
  "In this folder:"
  "  Halvane Software Setup.exe  installs Halvane"
  "  Halvane Menu Editor.exe     the menu editor"
  "  Halvane Help.chm            the help"
  "  Sample Menu.exe             a menu made with Halvane, with buttons that start"
  "                              the Menu Editor, the Help and the website"
  "  Halvane Online.url          the Halvane website${web:+: $web}"
  "  Read Me.txt                 this file"
)
printf '%s\r\n' "${readme[@]}" >"$out/Read Me.txt" || die "cannot write $out/Read Me.txt"

echo "== Checking $out"
for f in "${files[@]}"; do
  [ -s "$out/$f" ] || die "$out/$f is missing or empty"
done
count=$(find "$out" -mindepth 1 | wc -l)
[ "$count" -eq "${#files[@]}" ] || die "$out holds $count entries, not the ${#files[@]} expected"
listing=$("$HALVANE_WINE" "$mngtool" list "$(winpath "$out/Sample Menu.exe")" </dev/null | unix_lines) ||
  die "mngtool.exe cannot list the menus of $out/Sample Menu.exe"
grep -q 'name="sample.mng"' <<<"$listing" ||
  die "$out/Sample Menu.exe does not carry sample.mng; mngtool list says: $listing"
echo "$listing"

zip_file="$dist/Halvane-$version.zip"
echo "== Zipping $zip_file"
(cd "$dist" && zip -q -r -X "$zip_file" Halvane) || die "zip could not write $zip_file"

echo "== Made"
(cd "$out" && for f in "${files[@]}"; do printf '%10d  %s\n' "$(stat -c %s "$f")" "Halvane/$f"; done)
printf '%10d  %s\n' "$(stat -c %s "$zip_file")" "${zip_file#"$dist"/}"
echo "in $dist"
