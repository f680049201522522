# Shared by the tools/build-lib*.sh scripts (sourced; needs $root): where a build
# of a library from Debian's own source package is cached, and fetching and
# unpacking that source.
halvane_cache=${HALVANE_CACHE:-$HOME/.cache/halvane}

# The prefix a build of NAME by SCRIPT goes to, named after the script, this file
# and the toolchain file, so that a change to any of them builds it anew.
debian_build_prefix() {  # NAME SCRIPT
  local key
  key=$(cat "$2" "$root/tools/debian-source.sh" "$root/cmake/mingw-w64.cmake" | sha1sum | cut -c1-12)
  echo "$halvane_cache/$1-mingw-$key"
}

# Fetches the source package PACKAGE into the current folder and unpacks it as
# src/; prints the .dsc it unpacked. The newest version the source lists name may
# not be on the mirror yet (a security update listed before it is published): the
# others are tried in turn, newest first. Says why and fails when nothing comes.
debian_source_unpacked() {  # PACKAGE
  local v dsc fetched=0
  for v in $(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V -u); do
    if apt-get source --download-only "$1=$v" >/dev/null 2>&1; then
      fetched=1
      break
    fi
    rm -f ./"$1"_*
  done
  if [ "$fetched" != 1 ]; then
    echo "apt-get source $1 fetched nothing (are deb-src lists set up? tools/install-deps.sh does it)" >&2
    return 1
  fi
  dsc=$(ls "$1"_*.dsc | head -n 1)
  if ! dpkg-source --no-check -x "$dsc" src >/dev/null; then
    echo "dpkg-source could not unpack $dsc" >&2
    return 1
  fi
  echo "$dsc"
}

# The mingw zlib the libraries are built against, or why there is none.
mingw_zlib_present() {
  local mingw=/usr/x86_64-w64-mingw32
  [ -f "$mingw/lib/libz.a" ] && [ -f "$mingw/include/zlib.h" ] && return 0
  echo "no mingw zlib in $mingw (tools/install-deps.sh installs libz-mingw-w64-dev)" >&2
  return 1
}
