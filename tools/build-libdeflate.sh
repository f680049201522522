#!/usr/bin/env bash
# Builds libdeflate from Debian's own source package with the mingw-w64 toolchain
# (static) into a cache folder, as tools/build-libjpeg.sh does for libjpeg-turbo.
# Debian 12's libdeflate builds with its own Makefile (it has no CMake files yet);
# only the static library is made, its functions in sections of their own so that
# a program keeps only what it calls (the player reads, it never packs). Prints
# the install prefix. Skips the work when the cache already holds a build made by
# this same script and toolchain file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-source.sh
. "$root/tools/debian-source.sh"
prefix=$(debian_build_prefix libdeflate "$0")
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
fail() {
  echo "build-libdeflate: $*" >&2
  exit 1
}
cross=x86_64-w64-mingw32
command -v "$cross-gcc-posix" >/dev/null || fail "no $cross-gcc-posix (tools/install-deps.sh installs g++-mingw-w64-x86-64-posix)"

work="$halvane_cache/libdeflate-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
dsc=$(debian_source_unpacked libdeflate) || fail "no source of libdeflate"
# The Makefile names the static library of a Windows build libdeflatestatic.lib.
{
  make -C src -j"$(nproc)" CC="$cross-gcc-posix" AR="$cross-ar" \
    CFLAGS="-ffunction-sections -fdata-sections" DISABLE_SHARED=1 libdeflatestatic.lib >/dev/null
} 1>&2 || fail "building libdeflate from $dsc failed (the work is left in $work)"
[ -f src/libdeflatestatic.lib ] || fail "the build made no static libdeflate"
mkdir -p "$prefix/lib" "$prefix/include"
cp src/libdeflatestatic.lib "$prefix/lib/libdeflate.a"
cp src/libdeflate.h "$prefix/include/"
touch "$prefix/.done"
cd /
rm -rf "$work"
echo "$prefix"
