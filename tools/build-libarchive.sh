#!/usr/bin/env bash
# Builds libarchive from Debian's own source package with the mingw-w64 toolchain
# (static, against the mingw zlib of libz-mingw-w64-dev) into a cache folder, as
# tools/build-libjpeg.sh does for libjpeg-turbo. Only what mngtool's disc images
# need is left in: the ISO 9660 and zip writers with zlib's deflate; no crypto,
# XML, iconv, ACLs or other compressors. Prints the install prefix. Skips the work
# when the cache already holds a build made by this same script and toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-source.sh
. "$root/tools/debian-source.sh"
prefix=$(debian_build_prefix libarchive "$0")
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libarchive: $*" >&2
  exit 1
}
mingw=/usr/x86_64-w64-mingw32
mingw_zlib_present || fail "cannot build without it"

work="$halvane_cache/libarchive-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
dsc=$(debian_source_unpacked libarchive) || fail "no source of libarchive"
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
