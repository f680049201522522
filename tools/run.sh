#!/usr/bin/env bash
# Installs what is needed, builds the Windows programs, makes a demo disc, opens
# the menu editor on its main menu and plays the disc. demodisc.exe writes the menus main.mng and more.mng, readme.txt and docs\
# into build/demo/disc; mngtool.exe renders the menus with built-in styles of the
# style engine ("Professional" and "Blue Ribbon"; HALVANE_DEMO_ART=hand keeps the
# pictures demodisc drew itself), packs them behind the player it carries as
# Autorun.exe and writes Autorun.inf beside it.
# The disc folder gets a drive letter of its own, so the menus' paths from the root
# of the disc work as they would on a CD, and the player starts from there.
#   On the user's display (DISPLAY set, HALVANE_XVFB not 1): the editor shows the
#   disc's main menu until the user closes it; then the disc plays until the user
#   closes the menu.
#   Without a display: both run on a private Xvfb display for a few seconds each;
#   build/demo/editor.png shows the editor with the menu, build/demo/screenshot.png
#   the played menu at rest and build/demo/screenshot-highlight.png with a button
#   under the mouse.
#   HALVANE_RUN_BUILD  a Windows build folder to use instead of building build/win
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ -n "${HALVANE_RUN_BUILD:-}" ]; then
  build=$(cd "$HALVANE_RUN_BUILD" && pwd)
else
  HALVANE_NATIVE=0 bash tools/build.sh
  build="$root/build/win"
fi

export HALVANE_BUILD="$build"
# On a private display the programs share one Wine desktop: with no window manager
# there, a maximised window would have nothing to be maximised in.
if [ -z "${DISPLAY:-}" ] || [ "${HALVANE_XVFB:-0}" = 1 ]; then export HALVANE_WINE_DESKTOP=1280x1024; fi
# shellcheck source=wine-env.sh
. tools/wine-env.sh

demo="$root/build/demo"
disc="$demo/disc"
drive=
player=
editor=
finish() {
  if [ -n "$player" ]; then kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; fi
  if [ -n "$editor" ]; then kill "$editor" 2>/dev/null || true; wait "$editor" 2>/dev/null || true; fi
  if [ -n "$drive" ]; then rm -f "$WINEPREFIX/dosdevices/$drive"; fi
  halvane_wine_stop
}
trap finish EXIT
# Called as a condition: its steps may fail harmlessly (a server that already runs,
# a registry value that is not there), which must not end this script.
if ! halvane_wine_start; then echo "Wine could not be started" >&2; exit 1; fi

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
# Wine's console programs end their lines with CR LF.
unix_lines() { tr -d '\r'; }

rm -rf "$disc"
mkdir -p "$disc"
echo "== Demo disc in $disc"
"$HALVANE_WINE" "$build/tools/demodisc/demodisc.exe" "$(winpath "$disc")" </dev/null | unix_lines
if [ "${HALVANE_DEMO_ART:-styles}" != hand ]; then
  "$HALVANE_WINE" "$build/tools/mngtool.exe" render --style 0 "$(winpath "$disc/main.mng")" \
    "$(winpath "$disc/main.mng")" </dev/null | unix_lines
  "$HALVANE_WINE" "$build/tools/mngtool.exe" render --style 6 "$(winpath "$disc/more.mng")" \
    "$(winpath "$disc/more.mng")" </dev/null | unix_lines
fi
"$HALVANE_WINE" "$build/tools/mngtool.exe" pack --force "$(winpath "$disc/Autorun.exe")" \
  "$(winpath "$disc/main.mng")" "$(winpath "$disc/more.mng")" </dev/null | unix_lines
"$HALVANE_WINE" "$build/tools/mngtool.exe" list "$(winpath "$disc/Autorun.exe")" </dev/null | unix_lines
echo "== Files on the disc"
(cd "$disc" && find . -type f | sort | while read -r f; do printf '%10d  %s\n' "$(stat -c %s "$f")" "${f#./}"; done)

# The first drive letter the prefix does not use yet stands for the disc.
for letter in d e f g h i j k l m n o p q r s t u v w x y; do
  if [ ! -e "$WINEPREFIX/dosdevices/$letter:" ] && [ ! -L "$WINEPREFIX/dosdevices/$letter:" ] &&
     [ ! -e "$WINEPREFIX/dosdevices/$letter::" ]; then
    drive="$letter:"
    break
  fi
done
if [ -z "$drive" ]; then echo "No free drive letter in $WINEPREFIX" >&2; exit 1; fi
ln -s "$disc" "$WINEPREFIX/dosdevices/$drive"
autorun="${drive^^}\\Autorun.exe"

# The editor runs from a folder of its own, where it keeps its settings.
editor_dir="$demo/editor"
mkdir -p "$editor_dir"
cp "$build/editor/Halvane Menu Editor.exe" "$editor_dir/"
# Its help lives beside it, as setup installs it.
if [ -f "$build/help/Halvane Help.chm" ]; then cp "$build/help/Halvane Help.chm" "$editor_dir/"; fi
editor_exe="$editor_dir/Halvane Menu Editor.exe"
main_menu="${drive^^}\\main.mng"

if [ -z "${HALVANE_XVFB_PID:-}" ]; then
  echo "== Opening $main_menu in the menu editor; close the editor to play the disc"
  (cd "$editor_dir" && "$HALVANE_WINE" "$editor_exe" "$main_menu" </dev/null)
  echo "== Playing $autorun (the disc is drive ${drive^^}); close the menu to end"
  (cd "$disc" && "$HALVANE_WINE" "$autorun" </dev/null)
  exit 0
fi

echo "== Opening $main_menu in the menu editor on the virtual display $DISPLAY"
(cd "$editor_dir" && exec "$HALVANE_WINE" "$editor_exe" "$main_menu" </dev/null >/dev/null 2>&1) &
editor=$!
# Time for the editor to start, open the menu and render it.
sleep 10
import -window root "$demo/editor.png"
echo "Screenshot: $demo/editor.png"
# Ended from the Windows side, so that its window leaves the shared desktop.
"$HALVANE_WINE" taskkill /f /im "Halvane Menu Editor.exe" </dev/null >/dev/null 2>&1 || true
wait "$editor" 2>/dev/null || true
editor=

echo "== Playing $autorun on the virtual display $DISPLAY"
(cd "$disc" && exec "$HALVANE_WINE" "$autorun" </dev/null >/dev/null 2>&1) &
player=$!
# Time for the window to appear and the buttons to glide in.
sleep 8
import -window root "$demo/screenshot.png"
echo "Screenshot: $demo/screenshot.png"
# Point at the second button to show a highlighted button and its description. The
# menu sits in the middle of the screen; its size and the button's place are in the
# menu file.
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
layout=$("$HALVANE_WINE" "$build/tools/mngtool.exe" dump "$(winpath "$disc/main.mng")" </dev/null | unix_lines)
mw=$(echo "$layout" | awk '/^picture 0.0 / { split($3, s, "x"); print s[1] }')
mh=$(echo "$layout" | awk '/^picture 0.0 / { split($3, s, "x"); print s[2] }')
bx=$(echo "$layout" | awk -F' = ' '$1 == "button.2.9" { print $2 }')
by=$(echo "$layout" | awk -F' = ' '$1 == "button.2.10" { print $2 }')
xdotool mousemove $(( (sw - mw) / 2 + bx + 30 )) $(( (sh - mh) / 2 + by + 12 ))
sleep 1
import -window root "$demo/screenshot-highlight.png"
echo "Screenshot: $demo/screenshot-highlight.png"
