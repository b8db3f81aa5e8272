#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build and its tests, under Wine: dotasm.exe, dotfont.exe and
# the unit tests cross-built with MinGW-w64 (build-windows), then the
# end-to-end suites of a Linux build run against dotasm.exe and dotfont.exe
# (the editor's in chromium included), and both Linux programs compared
# with the Windows ones (build-wine). Needs g++-mingw-w64-x86-64-posix,
# libz-mingw-w64-dev, dpkg-dev, wine, wine64 and tmux (a terminal for
# Wine's console) besides the Linux suites' packages (chromium, node and
# npm among them), and the network once, for the sources of FreeType,
# libpng, cpp-httplib and nlohmann-json and for playwright-core;
# tests/run_all.sh installs them and runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# dotfont.exe's libraries, built once from Debian's sources, and the Linux
# build's cpp-httplib, for the build that drives dotfont.exe.
tools/build_mingw_libraries.sh "$PWD/build-mingw-libraries"
tools/build_http_library.sh "$PWD/build-http-library"
cmake -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DDOTASM_TESTS=ON \
  -DDOTASM_MINGW_LIBRARIES="$PWD/build-mingw-libraries" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-windows -j "$jobs"

# The build's own Wine prefix, made before any run whose output a test
# reads: the run that makes it reports so on standard error. The Wine
# server that serves it is stopped at the end, however this ends.
export WINEPREFIX=$PWD/build-windows/wineprefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i
# Under many parallel runs Wine now and then ends a program with status 1
# before the program has run (seen in 3 of some 10 whole runs, each time a
# different test, passing alone): a failed test is run once more, and
# fails the suite only if it fails again.
wine_retry=(--repeat until-pass:2)
ctest --test-dir build-windows --output-on-failure --no-tests=error -j "$jobs" "${wine_retry[@]}"

cmake -B build-wine -DCMAKE_BUILD_TYPE=Release -DDOTASM_TESTS=ON \
  -DDOTASM_TEST_BINARY="$PWD/build-windows/dotasm-wine" -DDOTFONT_TEST_BINARY="$PWD/build-windows/dotfont-wine" \
  -DDOTFONT_TEST_TEXT_CRLF=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-wine -j "$jobs"
ctest --test-dir build-wine --output-on-failure --no-tests=error -j "$jobs" "${wine_retry[@]}"
