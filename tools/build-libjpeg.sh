#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's own source package with the mingw-w64 toolchain
# (static, with its NASM SIMD code) into a cache folder. Prints the install
# prefix. Skips the work when the cache already holds a build made by this same
# script and toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-source.sh
. "$root/tools/debian-source.sh"
prefix=$(debian_build_prefix libjpeg "$0")
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libjpeg: $*" >&2
  exit 1
}

work="$halvane_cache/libjpeg-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
dsc=$(debian_source_unpacked libjpeg-turbo) || fail "no source of libjpeg-turbo"
{
  cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_JAVA=OFF >/dev/null &&
  cmake --build build -j"$(nproc)" >/dev/null &&
  cmake --install build >/dev/null
} 1>&2 || fail "building libjpeg-turbo from $dsc failed (the work is left in $work)"
touch "$prefix/.done"
cd /
rm -rf "$work"
echo "$prefix"
