#!/usr/bin/env bash
# Builds libpng from Debian's own source package with the mingw-w64 toolchain
# (static, against the mingw zlib of libz-mingw-w64-dev) into a cache folder, as
# tools/build-libjpeg.sh does for libjpeg-turbo. Prints the install prefix. Skips
# the work when the cache already holds a build made by this same script and
# toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-source.sh
. "$root/tools/debian-source.sh"
prefix=$(debian_build_prefix libpng "$0")
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libpng: $*" >&2
  exit 1
}
mingw=/usr/x86_64-w64-mingw32
mingw_zlib_present || fail "cannot build without it"

work="$halvane_cache/libpng-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
dsc=$(debian_source_unpacked libpng1.6) || fail "no source of libpng1.6"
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
