#!/usr/bin/env bash
# Builds libarchive from Debian's own source package with the mingw-w64 toolchain
# (static, against the mingw zlib of libz-mingw-w64-dev) into a cache folder, as
# tools/build-libjpeg.sh does for libjpeg-turbo. Only what mngtool's disc images
# need is left in: the ISO 9660 and zip writers with zlib's deflate; no crypto,
# XML, iconv, ACLs or other compressors. Prints the install prefix. Skips the work
# when the cache already holds a build made by this same script and toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${HALVANE_CACHE:-$HOME/.cache/halvane}
key=$(cat "$0" "$root/cmake/mingw-w64.cmake" | sha1sum | cut -c1-12)
prefix="$cache/libarchive-mingw-$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libarchive: $*" >&2
  exit 1
}
mingw=/usr/x86_64-w64-mingw32
[ -f "$mingw/lib/libz.a" ] && [ -f "$mingw/include/zlib.h" ] ||
  fail "no mingw zlib in $mingw (tools/install-deps.sh installs libz-mingw-w64-dev)"

work="$cache/libarchive-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
# The newest version the source lists name may not be on the mirror yet (a
# security update listed before it is published): the others are tried in turn,
# newest first.
fetched=0
for v in $(apt-cache showsrc libarchive 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V -u); do
  if apt-get source --download-only "libarchive=$v" >/dev/null 2>&1; then
    fetched=1
    break
  fi
  rm -f ./libarchive_*
done
[ "$fetched" = 1 ] || fail "apt-get source libarchive fetched nothing (are deb-src lists set up? tools/install-deps.sh does it)"
dsc=$(ls libarchive_*.dsc | head -n 1)
dpkg-source --no-check -x "$dsc" src >/dev/null || fail "dpkg-source could not unpack $dsc"
# Only the static library is built and installed by hand: its install rule would
# build the DLL as well. libarchive runs a test program to learn whether zlib was
# built with ZLIB_WINAPI, which a cross build cannot run: Debian's mingw zlib is
# not, so the answer is given here (with the library it holds for).
{
  cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" \
    -DZLIB_WINAPI=OFF -DZLIB_WINAPI_WITH_LIB="$mingw/lib/libz.a" \
    -DENABLE_ZLIB=ON -DENABLE_OPENSSL=OFF -DENABLE_NETTLE=OFF -DENABLE_MBEDTLS=OFF -DENABLE_CNG=OFF \
    -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF \
    -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF \
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF -DENABLE_WERROR=OFF >/dev/null &&
  cmake --build build --target archive_static -j"$(nproc)" >/dev/null
} 1>&2 || fail "building libarchive from $dsc failed (the work is left in $work)"
lib=$(find build -name 'libarchive_static.a' -o -name 'libarchive.a' | head -n 1)
[ -n "$lib" ] || fail "the build made no static libarchive"
mkdir -p "$prefix/lib" "$prefix/include"
cp "$lib" "$prefix/lib/libarchive.a"
cp src/libarchive/archive.h src/libarchive/archive_entry.h "$prefix/include/"
touch "$prefix/.done"
cd /
rm -rf "$work"
echo "$prefix"
