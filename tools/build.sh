#!/usr/bin/env bash
# Installs what the project needs, builds libjpeg-turbo, libpng, libarchive and
# libdeflate for Windows once, then configures and builds both trees:
#   build/win     the Windows programs (mingw-w64, static), tests run under Wine
#   build/native  the portable code with clang, AddressSanitizer, UBSan and libFuzzer
# Safe to run again: every step skips what is already done.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/install-deps.sh
jobs=$(nproc)

# The four libraries build side by side, and beside the native tree, which does
# not use them: most of a library's time from nothing goes to configure steps
# that use one core.
libs=$(mktemp -d)
trap 'rm -rf "$libs"' EXIT
for lib in libjpeg libpng libarchive libdeflate; do
  bash "tools/build-$lib.sh" >"$libs/$lib" &
  echo $! >"$libs/$lib.pid"
done
wait_for_library() {  # NAME: waits for its build, or says it failed
  if ! wait "$(cat "$libs/$1.pid")"; then
    echo "build: tools/build-$1.sh failed (its reason is above)" >&2
    return 1
  fi
}

# Compiled objects are kept between builds and between clones of the project in
# ~/.cache/halvane/ccache: paths under the project count from its root, so a
# fresh clone finds what an earlier one compiled.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/halvane/ccache" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
  mkdir -p "$CCACHE_DIR"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

if [ "${HALVANE_NATIVE:-1}" = 1 ]; then
  if [ ! -f build/native/build.ninja ]; then
    cmake -S . -B build/native -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_SANITIZE=ON -DHALVANE_FUZZ=ON >/dev/null
  fi
  cmake --build build/native -j"$jobs"
fi

wait_for_library libjpeg
wait_for_library libpng
wait_for_library libarchive
wait_for_library libdeflate
jpeg=$(cat "$libs/libjpeg") png=$(cat "$libs/libpng") archive=$(cat "$libs/libarchive")
deflate=$(cat "$libs/libdeflate")
if [ ! -f build/win/build.ninja ] || ! grep -q "HALVANE_JPEG_PREFIX:PATH=$jpeg\$" build/win/CMakeCache.txt ||
   ! grep -q "HALVANE_PNG_PREFIX:PATH=$png\$" build/win/CMakeCache.txt ||
   ! grep -q "HALVANE_ARCHIVE_PREFIX:PATH=$archive\$" build/win/CMakeCache.txt ||
   ! grep -q "HALVANE_DEFLATE_PREFIX:PATH=$deflate\$" build/win/CMakeCache.txt; then
  cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DHALVANE_JPEG_PREFIX="$jpeg" -DHALVANE_PNG_PREFIX="$png" \
        -DHALVANE_ARCHIVE_PREFIX="$archive" -DHALVANE_DEFLATE_PREFIX="$deflate" >/dev/null
fi
cmake --build build/win -j"$jobs"

