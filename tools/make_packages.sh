#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the two packages of a release into OUT_DIR (build-packages by
# default): dotasm_<version>_<arch>.deb from a Linux release build
# (build-release) and dotasm-<version>-win64.zip from a MinGW-w64 build
# (build-release-windows), whose FreeType, libpng, cpp-httplib and
# nlohmann-json come once from Debian's sources
# (tools/build_mingw_libraries.sh, into build-mingw-libraries). Needs what
# tests/run_all.sh installs.
# Usage: make_packages.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-packages}
jobs=$(nproc)

tools/build_http_library.sh "$PWD/build-http-library" # for dotfont edit
cmake -B build-release -DCMAKE_BUILD_TYPE=Release -DDOTASM_TESTS=OFF
cmake --build build-release -j "$jobs"
rm -f build-release/dotasm_*.deb
(cd build-release && cpack -G DEB)

tools/build_mingw_libraries.sh "$PWD/build-mingw-libraries"
cmake -B build-release-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DDOTASM_TESTS=OFF \
  -DDOTASM_MINGW_LIBRARIES="$PWD/build-mingw-libraries"
cmake --build build-release-windows -j "$jobs"
rm -f build-release-windows/dotasm-*.zip
(cd build-release-windows && cpack -G ZIP)

mkdir -p "$out"
rm -f "$out"/dotasm_*.deb "$out"/dotasm-*-win64.zip
cp build-release/dotasm_*.deb build-release-windows/dotasm-*-win64.zip "$out"
ls -l "$out"
