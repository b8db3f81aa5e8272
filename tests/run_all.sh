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
# Stops at the first failure. However it ends, the last line is the
# summary, "suites: N passed, M failed", with ", K skipped" for the suites
# not run; before it, the suite that failed and its log. Every suite logs
# into build-logs/SUITE.log. A suite whose tests report themselves skipped
# fails: this script installs all they need.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
suites=(release sanitize fuzz windows arm64 packages)
logs=$PWD/build-logs
passed=0
failed=0
running=
problem=

summary() {
  local status=$?
  trap - EXIT
  if [ -n "$running" ]; then
    failed=1
    # The tests that ctest names as failed, if it got that far.
    local tests
    tests=$(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (\(Failed\|Timeout\|Not Run\|SEGFAULT\|Subprocess aborted\|Exception\).*$/\1/p' \
      "$logs/$running.log" 2>/dev/null | tr '\n' ' ')
    [ -z "$tests" ] || problem="tests failed: ${tests% }"
    echo "failed: $running, ${problem:-exit status $status} (log: $logs/$running.log)"
  fi
  local not_run=$((${#suites[@]} - passed - failed))
  echo "suites: $passed passed, $failed failed$([ "$not_run" -eq 0 ] || echo ", $not_run skipped")"
  exit "$status"
}
trap summary EXIT
trap 'problem=interrupted; exit 130' INT
trap 'problem=terminated; exit 143' TERM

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
# Vim and Neovim to land on its diagnostics (and Node.js, below, the
# JavaScript engine of VS Code, to read the problem matcher of dotfont.1).
packages+=(locales vim neovim)
# dotfont's translations: xgettext, msgfmt and msgmerge of the build and
# its catalogue test, and man to render the Japanese man page as users do.
packages+=(gettext man-db)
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
# dotfont edit: its JSON library (its HTTP library, cpp-httplib, comes from
# Debian's sources through tools/build_http_library.sh, below), and the
# browser its tests drive (through playwright-core, which the test
# installs with npm).
packages+=(nlohmann-json3-dev chromium)
# Node.js and npm from Debian where there are none: a Node.js of another
# packager (NodeSource's brings its own npm) conflicts with Debian's npm.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# The same command runs here as root and is shown otherwise: a fresh Debian
# has no sudo, and without --no-install-recommends apt-get would install
# several times as much.
install=(apt-get install -y --no-install-recommends)
missing=()
# A package counts when dpkg has it installed, not merely known (removed
# ones keep their configuration files and an entry).
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    "${install[@]}" "${missing[@]}"
  else
    echo "missing packages; install them as root with:" >&2
    echo "  su -c 'apt-get update && ${install[*]} ${missing[*]}'" >&2
    problem="missing packages"
    exit 1
  fi
fi

# The tests that only root can run, which skip for anyone else: dotfont
# run as another user, and a file given a group that the caller is not in.
need_root=(OutputPolicy.UserWhoIsNotRootReplacesWhatItMayWriteAndKeepsTheGroup
  OutputPolicy.ReplacedFileKeepsItsGroupAndForRootItsOwner)

# Runs suite NAME, the function of that name, into its log.
run_suite() {
  running=$1
  mkdir -p "$logs"
  "suite_$1" 2>&1 | tee "$logs/$1.log"
  local skipped=() name
  while IFS= read -r name; do
    if [ "$(id -u)" -ne 0 ] && [[ " ${need_root[*]} " == *" $name "* ]]; then
      echo "skipped, as it needs root: $name"
    else
      skipped+=("$name")
    fi
  done < <(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (Skipped)$/\1/p' "$logs/$1.log")
  if [ ${#skipped[@]} -gt 0 ]; then
    problem="tests skipped: ${skipped[*]}"
    exit 1
  fi
  running=
  passed=$((passed + 1))
}

# cpp-httplib's header, which both Linux builds find there.
http_library() {
  tools/build_http_library.sh "$PWD/build-http-library"
}

suite_release() {
  http_library
  cmake -B build -DCMAKE_BUILD_TYPE=Release -DDOTASM_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
}

suite_sanitize() {
  http_library
  CXX=clang++ cmake -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTASM_TESTS=ON \
    -DDOTASM_SANITIZE=ON -DDOTASM_FUZZ=ON -DDOTASM_FUZZ_INPUT_BUFFER=3 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build build-sanitize -j "$jobs"
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"
}

# Runs fuzz target TARGET for half of FUZZ_SECONDS on a fresh corpus of
# SEED..., inputs up to MAX_LEN bytes, no allocation over MALLOC_LIMIT_MB.
fuzz() {
  local target=$1 max_len=$2 malloc_limit_mb=$3
  shift 3
  local dir=build-sanitize/fuzz-run/$target
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp "$@" "$dir/corpus"
  "build-sanitize/fuzz/$target" -max_total_time=$(((${FUZZ_SECONDS:-60} + 1) / 2)) -max_len="$max_len" \
    -malloc_limit_mb="$malloc_limit_mb" -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus"
}

suite_fuzz() {
  local seeds=()
  mapfile -t seeds <build-sanitize/font_sources.list
  # libFuzzer's own bound on an allocation, its limit on memory.
  fuzz fuzz_conversion 4096 2048 "${seeds[@]}"
  fuzz fuzz_reading_paths 4096 2048 "${seeds[@]}"
  fuzz fuzz_check 4096 2048 "${seeds[@]}"
  # Whole fonts are larger than a line: a longer limit, and a lower bound on
  # any one allocation, which a hostile header must not reach.
  fuzz fuzz_import 16384 256 fuzz/seeds_import/*
  # dotfont edit's request handler, on the requests of fuzz/seeds_edit.
  fuzz fuzz_edit_requests 4096 2048 fuzz/seeds_edit/*
}

suite_windows() {
  tests/run_windows.sh
}

suite_arm64() {
  tests/run_arm64.sh
}

suite_packages() {
  tools/make_packages.sh build-packages
  WINEPREFIX=$PWD/build-windows/wineprefix tests/package_test.sh build-packages build
}

for suite in "${suites[@]}"; do
  run_suite "$suite"
done
