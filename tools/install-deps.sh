#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# apt-get skips what is already there, and the package lists are refreshed at most
# once a day.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  nasm
  fp-utils
  wine64 xvfb xauth x11-utils xdotool imagemagick
  fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev
  googletest zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libpng-dev libarchive-dev
  valgrind ccache
  zip
  xorriso genisoimage
  osslsigncode openssl python3
  pulseaudio pulseaudio-utils
)

need=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done

# Source lists are needed to fetch Debian's libjpeg-turbo, libpng, libarchive and libdeflate sources.
# They are derived from the machine's own binary lists so no mirror is named here.
src_list=/etc/apt/sources.list.d/halvane-src.sources
added_src=0
if [ ! -f "$src_list" ]; then
  found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^Types:.*deb-src' "$f" && found=1
  done
  if [ "$found" = 0 ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src_list"
    added_src=1
  elif [ "$found" = 0 ] && [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/halvane-src.list
    touch "$src_list"
    added_src=1
  fi
fi

stamp=/var/lib/apt/periodic/halvane-update-stamp
if [ ${#need[@]} -gt 0 ] || [ "$added_src" = 1 ] || [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440 2>/dev/null)" ]; then
  if [ ${#need[@]} -gt 0 ] || [ "$added_src" = 1 ] || [ ! -f "$stamp" ]; then
    apt-get update -qq
    mkdir -p "$(dirname "$stamp")"; touch "$stamp"
  fi
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
