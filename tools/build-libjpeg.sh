#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's own source package with the mingw-w64 toolchain
# (static, with its NASM SIMD code) into a cache folder. Skips the work when the
# cache already holds a build made by this same script and toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${HALVANE_CACHE:-$HOME/.cache/halvane}
key=$(cat "$0" "$root/cmake/mingw-w64.cmake" | sha1sum | cut -c1-12)
prefix="$cache/libjpeg-mingw-$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
work="$cache/libjpeg-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(
  cd "$work"
  apt-get source --download-only libjpeg-turbo >/dev/null 2>&1
  dsc=$(ls libjpeg-turbo_*.dsc | head -n 1)
  dpkg-source --no-check -x "$dsc" src >/dev/null
  cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_JAVA=OFF >/dev/null
  cmake --build build -j"$(nproc)" >/dev/null
  cmake --install build >/dev/null
) 1>&2
touch "$prefix/.done"
rm -rf "$work"
echo "$prefix"
