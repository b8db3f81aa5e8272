#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The aarch64 build and its tests, under qemu-user: the programs and the
# whole suite cross-built with Debian's g++-aarch64-linux-gnu (build-arm64),
# run under qemu-aarch64, so that the portable line scan and row packing are
# tested on a processor without SSE2; then the aarch64 programs compared
# byte for byte with those of the native build. Needs
# g++-aarch64-linux-gnu and qemu-user besides the Linux suites' packages,
# and the network once, for Debian's arm64 C library converters and
# dotfont's libraries (tests/make_qemu_root.sh); tests/run_all.sh installs
# them and runs this after the Windows suites.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tests/make_qemu_root.sh "$PWD/build-arm64/qemu-root"
cmake -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DDOTASM_TESTS=ON \
  -DDOTASM_QEMU_LD_PREFIX="$PWD/build-arm64/qemu-root" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-arm64 -j "$jobs"
ctest --test-dir build-arm64 --output-on-failure --no-tests=error -j "$jobs"

# What the comparison runs under qemu is the aarch64 build.
for program in build-arm64/dotasm build-arm64/dotfont/dotfont; do
  readelf -h "$program" | grep -q 'Machine:.*AArch64' || { echo "$program is not an aarch64 program"; exit 1; }
done

# The native programs, the reference of the comparison.
cmake -B build -DCMAKE_BUILD_TYPE=Release -DDOTASM_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs" --target dotasm dotfont generate_font
tests/compare_builds.sh "$PWD/build/dotasm" "$PWD/build-arm64/dotasm-qemu" "$PWD/build/bench/generate_font" \
  examples/ascii_kana8x8.txt
tests/compare_dotfont_builds.sh "$PWD/build/dotfont/dotfont" "$PWD/build-arm64/dotfont-qemu" \
  "$PWD/build/bench/generate_font" examples/ascii_kana8x8.txt
