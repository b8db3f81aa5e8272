#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds FreeType and libpng as static libraries for 64-bit Windows
# (x86_64-w64-mingw32) from Debian's own source packages, of the versions
# this system has installed where the mirror still holds them, and installs
# them into PREFIX (PREFIX/lib, PREFIX/include) with the header-only
# cpp-httplib and nlohmann-json of Debian's sources: the libraries that
# dotfont.exe links with zlib from Debian's libz-mingw-w64-dev. (Debian's
# own cpp-httplib is a Linux shared library, whose header lacks the
# library's code.) The sources come through tools/debian_apt.sh, which
# leaves the machine's apt setup as it is. Does nothing when PREFIX holds
# them all already; delete it to build again.
# Usage: build_mingw_libraries.sh PREFIX
set -euo pipefail
prefix=${1:?usage: build_mingw_libraries.sh PREFIX}
# One file of each library: a PREFIX of an older run, without the later
# ones, is built again.
complete() {
  local file
  for file in lib/libfreetype.a lib/libpng.a include/httplib.h include/nlohmann/json.hpp; do
    [ -f "$prefix/$file" ] || return 1
  done
}
complete && exit 0
project=$(cd "$(dirname "$0")/.." && pwd)
mingw=/usr/x86_64-w64-mingw32
[ -f "$mingw/lib/libz.a" ] || { echo "$mingw/lib/libz.a is missing (apt-get install libz-mingw-w64-dev)" >&2; exit 1; }

prefix=$(mkdir -p "$(dirname "$prefix")" && cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
work="$prefix.work"
apt_state="$prefix.apt"
rm -rf "$work"
mkdir -p "$work"
log="$work/build.log"

fetch_source() {
  "$project/tools/debian_source.sh" "$apt_state" "$log" "$1" "$2" "$3"
}

# Configures, builds and installs the CMake project in SOURCE with ARG...
build() {
  local source=$1
  shift
  cmake --no-warn-unused-cli -S "$source" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" "$@" >>"$log" &&
    cmake --build "$source/build" -j "$(nproc)" >>"$log" &&
    cmake --install "$source/build" >>"$log"
}

fetch_source freetype libfreetype-dev "$work/freetype"
fetch_source libpng1.6 libpng-dev "$work/libpng"
fetch_source cpp-httplib libcpp-httplib-dev "$work/httplib"
fetch_source nlohmann-json3 nlohmann-json3-dev "$work/json"
# zlib is the system's: FreeType's own copy of inflate would clash with it
# in one program. The other optional libraries dotfont does not need.
build "$work/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ||
  { tail -n 30 "$log"; echo "building FreeType failed (log: $log)" >&2; exit 1; }
build "$work/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF ||
  { tail -n 30 "$log"; echo "building libpng failed (log: $log)" >&2; exit 1; }
# The header alone, which holds the whole library; the editor serves plain
# HTTP on 127.0.0.1 and needs none of TLS or compression.
build "$work/httplib" -DHTTPLIB_COMPILE=OFF -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF \
  -DHTTPLIB_USE_ZLIB_IF_AVAILABLE=OFF -DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF ||
  { tail -n 30 "$log"; echo "installing cpp-httplib failed (log: $log)" >&2; exit 1; }
build "$work/json" -DJSON_BuildTests=OFF -DJSON_Install=ON ||
  { tail -n 30 "$log"; echo "installing nlohmann-json failed (log: $log)" >&2; exit 1; }
# One rename, so that an interrupted build leaves no libraries behind; an
# older PREFIX is moved aside first and removed after.
[ ! -d "$prefix" ] || mv "$prefix" "$work/older"
mv "$work/prefix" "$prefix"
rm -rf "$work"
echo "FreeType, libpng, cpp-httplib and nlohmann-json for x86_64-w64-mingw32 installed into $prefix"
