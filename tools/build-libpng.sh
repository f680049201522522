#!/usr/bin/env bash
# Builds libpng from Debian's own source package with the mingw-w64 toolchain
# (static, against the mingw zlib of libz-mingw-w64-dev) into a cache folder, as
# tools/build-libjpeg.sh does for libjpeg-turbo. Prints the install prefix. Skips
# the work when the cache already holds a build made by this same script and
# toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${HALVANE_CACHE:-$HOME/.cache/halvane}
key=$(cat "$0" "$root/cmake/mingw-w64.cmake" | sha1sum | cut -c1-12)
prefix="$cache/libpng-mingw-$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libpng: $*" >&2
  exit 1
}
mingw=/usr/x86_64-w64-mingw32
[ -f "$mingw/lib/libz.a" ] && [ -f "$mingw/include/zlib.h" ] ||
  fail "no mingw zlib in $mingw (tools/install-deps.sh installs libz-mingw-w64-dev)"

work="$cache/libpng-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
# The newest version the source lists name may not be on the mirror yet (a
# security update listed before it is published): the others are tried in turn,
# newest first.
fetched=0
for v in $(apt-cache showsrc libpng1.6 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V -u); do
  if apt-get source --download-only "libpng1.6=$v" >/dev/null 2>&1; then
    fetched=1
    break
  fi
  rm -f ./libpng1.6_*
done
[ "$fetched" = 1 ] || fail "apt-get source libpng1.6 fetched nothing (are deb-src lists set up? tools/install-deps.sh does it)"
dsc=$(ls libpng1.6_*.dsc | head -n 1)
dpkg-source --no-check -x "$dsc" src >/dev/null || fail "dpkg-source could not unpack $dsc"
{
  cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF >/dev/null &&
  cmake --build build -j"$(nproc)" >/dev/null &&
  cmake --install build >/dev/null
} 1>&2 || fail "building libpng from $dsc failed (the work is left in $work)"
[ -f "$prefix/lib/libpng16.a" ] || fail "the build installed no $prefix/lib/libpng16.a"
touch "$prefix/.done"
cd /
rm -rf "$work"
echo "$prefix"
