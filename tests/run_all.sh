#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test: the suite in a release build (memcheck
# included where valgrind is installed), the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets,
# dotasm's conversion, its glyph-at-a-time reading paths against its
# line-by-line loop, dotfont's checks and dotfont's import, for half of a
# bounded time each (FUZZ_SECONDS, 60 by default), the conversion and the
# checks with an input buffer of a few bytes, so that lines cross buffer
# refills everywhere (the reading paths choose their own sizes), then the
# Windows build under Wine (tests/run_windows.sh), the aarch64 build under
# qemu-user (tests/run_arm64.sh), and last the packages of a release,
# made (tools/make_packages.sh) and tested as installed
# (tests/package_test.sh).
# Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
passed=0

# What the suites need beyond git, g++ and cmake: installed here when this
# runs as root with apt-get, otherwise named in the one line to run.
packages=(g++ cmake libgtest-dev libgmock-dev groff-base clang libclang-rt-14-dev valgrind)
# libpng for dotfont's glyph sheets, and the zlib it compresses with.
packages+=(libpng-dev zlib1g-dev)
# GNU as for SuperH, and the source to build it for H8 from.
packages+=(make xz-utils binutils-source binutils-sh-elf)
# The Windows build, zlib for it and dpkg-source to unpack the sources of
# its other libraries, Wine to run it, and a terminal for Wine's console.
packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine wine64 tmux)
# The aarch64 build, and qemu-user to run it.
packages+=(g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user)
# dotfont's text under locales that the tests make (localedef's sources),
# Vim and Neovim to land on its diagnostics, and node, the JavaScript
# engine of VS Code, to read the problem matcher of dotfont.1.
packages+=(locales vim neovim nodejs)
# The packages: Debian's package checker, and unzip for the Windows one.
packages+=(lintian unzip)
# dotfont import: the libraries it reads fonts with, the real fonts that its
# tests import, and the programs that read those fonts for the tests
# independently (pcf2bdf, psfgettable from kbd, bdf2psf).
packages+=(libfreetype-dev zlib1g-dev console-setup-linux console-data xfonts-base xfonts-mplus fonts-misaki
  fonts-terminus-otb xfonts-unifont unifont pcf2bdf kbd bdf2psf)
# dotfont export: what reads its outputs back, bdftopcf, and the old COFF
# assembler for H8 that Debian ships.
packages+=(xfonts-utils binutils-h8300-hms)
# dotfont edit: its HTTP and JSON libraries, and the browser its tests
# drive (through playwright-core, which the test installs with npm).
packages+=(libcpp-httplib-dev nlohmann-json3-dev chromium nodejs npm)
# The same command runs here as root and is shown otherwise: a fresh Debian
# has no sudo, and without --no-install-recommends apt-get would install
# several times as much.
install=(apt-get install -y --no-install-recommends)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    "${install[@]}" "${missing[@]}"
  else
    echo "missing packages; install them as root with:" >&2
    echo "  su -c 'apt-get update && ${install[*]} ${missing[*]}'" >&2
    exit 1
  fi
fi

cmake -B build -DCMAKE_BUILD_TYPE=Release -DDOTASM_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
passed=$((passed + 1))

CXX=clang++ cmake -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTASM_TESTS=ON \
  -DDOTASM_SANITIZE=ON -DDOTASM_FUZZ=ON -DDOTASM_FUZZ_INPUT_BUFFER=3 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"
passed=$((passed + 1))

fuzz_seconds=${FUZZ_SECONDS:-60}
for target in fuzz_conversion fuzz_reading_paths fuzz_check; do
  fuzz_dir=build-sanitize/fuzz-run/$target
  rm -rf "$fuzz_dir"
  mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
  cp fuzz/seeds/* examples/*.txt "$fuzz_dir/corpus"
  build-sanitize/fuzz/$target -max_total_time=$(( (fuzz_seconds + 1) / 2 )) -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/" "$fuzz_dir/corpus"
done
# Whole fonts are larger than a line: a longer limit, and a bound on any
# one allocation, which a hostile header must not reach.
fuzz_dir=build-sanitize/fuzz-run/fuzz_import
rm -rf "$fuzz_dir"
mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
cp fuzz/seeds_import/* "$fuzz_dir/corpus"
build-sanitize/fuzz/fuzz_import -max_total_time=$(( (fuzz_seconds + 1) / 2 )) -max_len=16384 -malloc_limit_mb=256 \
  -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/" "$fuzz_dir/corpus"
# dotfont edit's request handler, on the requests of fuzz/seeds_edit.
fuzz_dir=build-sanitize/fuzz-run/fuzz_edit_requests
rm -rf "$fuzz_dir"
mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
cp fuzz/seeds_edit/* "$fuzz_dir/corpus"
build-sanitize/fuzz/fuzz_edit_requests -max_total_time=$(( (fuzz_seconds + 1) / 2 )) -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/" "$fuzz_dir/corpus"
passed=$((passed + 1))

tests/run_windows.sh
passed=$((passed + 1))

tests/run_arm64.sh
passed=$((passed + 1))

tools/make_packages.sh build-packages
WINEPREFIX=$PWD/build-windows/wineprefix tests/package_test.sh build-packages build
passed=$((passed + 1))

echo "suites: $passed passed, 0 failed"
