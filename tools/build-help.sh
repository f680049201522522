#!/usr/bin/env bash
# Compiles the help pages in resources/help into "OUTDIR/Halvane Help.chm" with
# chmcmd (Debian package fp-utils), after checking that every page is in the
# project and every link inside the help leads somewhere, and before handing the
# file over checks that it holds every topic the menu editor opens.
#   tools/build-help.sh OUTDIR
#   CHMCMD, CHMLS  the compiler and the lister (default: from PATH)
#   HALVANE_WEB_ADDRESS  the product's web address the pages name (default: the
#                  default build's)
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
outdir=$1
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/help" && pwd)
chmcmd=${CHMCMD:-chmcmd}
chmls=${CHMLS:-chmls}
name="Halvane Help.chm"

# The topics the editor opens (editor/EditorWindow.cpp), by their names inside the file.
topics=(
  html/tova6vxq.htm html/tova2bjj.htm html/tova8h7r.htm html/tova7c32.htm
  html/tova4351.htm html/tova4704.htm html/tova4jms.htm
)

fail() {
  echo "build-help: $*" >&2
  exit 1
}

for tool in "$chmcmd" "$chmls"; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool not found; install the Debian package fp-utils (tools/install-deps.sh does)"
done

# --- The project's own checks ---------------------------------------------

# The pages of the [FILES] section, one a line.
files=$(sed -n '/^\[FILES\]/,/^\[/{/^\[/d;/^[[:space:]]*$/d;s/\r$//;p}' "$src/halvane.hhp")
[ -n "$files" ] || fail "halvane.hhp lists no files"
while IFS= read -r f; do
  [ -f "$src/$f" ] || fail "halvane.hhp lists $f, which does not exist"
done <<<"$files"
for page in "$src"/html/*.htm "$src"/html/*.css; do
  rel=html/$(basename "$page")
  grep -qxF "$rel" <<<"$files" || fail "$rel is not listed in the [FILES] section of halvane.hhp"
done
for t in "${topics[@]}"; do
  grep -qxF "$t" <<<"$files" || fail "the editor's topic $t is not in halvane.hhp"
done

# A link target (path from the project folder, with an optional #anchor) must
# be a file of the help, and the anchor a name defined in it.
check_target() {
  local from=$1 target=$2 file anchor
  file=${target%%#*}
  anchor=
  [[ $target == *#* ]] && anchor=${target#*#}
  [ -f "$src/$file" ] || fail "$from links to $target: there is no $file"
  if [ -n "$anchor" ]; then
    grep -qiE "(name|id)=\"$anchor\"" "$src/$file" || fail "$from links to $target: $file has no anchor \"$anchor\""
  fi
  return 0
}

for page in "$src"/html/*.htm; do
  rel=html/$(basename "$page")
  while IFS= read -r href; do
    case $href in
      http:* | https:* | mailto:* | ftp:*) continue ;;
      '#'*) check_target "$rel" "$rel$href" ;;
      *) check_target "$rel" "html/$href" ;;
    esac
  done < <(grep -oiE 'href="[^"]*"' "$page" | sed -E 's/^href="(.*)"$/\1/I' | grep -viE '\.css$' || true)
done
for map in halvane.hhc halvane.hhk; do
  [ -f "$src/$map" ] || fail "$map is missing"
  while IFS= read -r local; do
    check_target "$map" "$local"
  done < <(grep -oE 'name="Local" value="[^"]*"' "$src/$map" | sed -E 's/.*value="(.*)"$/\1/')
done

# --- Compiling ----------------------------------------------------------------

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# chmcmd writes beside the project: it works on a copy, so the source folder
# stays clean and a failed run leaves nothing half written in OUTDIR.
cp -R "$src/." "$work/"
rm -f "$work/$name"
# The pages name the product's web address as the default build has it; a build
# with another address (HALVANE_WEB_ADDRESS) gets its own in the pages.
default_address="https://www.halvane.example/"
address=${HALVANE_WEB_ADDRESS:-$default_address}
if [ "$address" != "$default_address" ]; then
  replacement=$(printf '%s' "$address" | sed -e 's/[\\/&|]/\\&/g')
  find "$work" -name '*.htm' -exec sed -i "s|$default_address|$replacement|g" {} + ||
    { echo "build-help: could not put the web address $address into the pages" >&2; exit 1; }
fi
# The links were checked above; chmcmd's own scan misreads anchors of pages in
# a subfolder, so it is left out.
status=0
(cd "$work" && "$chmcmd" --no-html-scan halvane.hhp) >"$work/chmcmd.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q '^Error' "$work/chmcmd.log"; then
  cat "$work/chmcmd.log" >&2
  fail "chmcmd failed (exit status $status) compiling $src/halvane.hhp"
fi
[ -s "$work/$name" ] || { cat "$work/chmcmd.log" >&2; fail "chmcmd wrote no $name"; }

# --- The topics inside the compiled file ---------------------------------------

listing=$("$chmls" --no-page -n list "$work/$name" 2>&1) || {
  echo "$listing" >&2
  fail "chmls cannot list the compiled $name"
}
for t in "${topics[@]}"; do
  grep -qxF "/$t" <<<"$listing" || fail "the compiled $name lacks the topic $t"
done

mkdir -p "$outdir"
cp "$work/$name" "$outdir/.$name.tmp"
mv -f "$outdir/.$name.tmp" "$outdir/$name"
echo "build-help: wrote $outdir/$name (${#topics[@]} editor topics present)"
