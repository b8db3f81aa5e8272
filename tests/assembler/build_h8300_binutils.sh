#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds GNU as and objcopy for h8300-elf from Debian's binutils-source into
# CACHE_DIR (CACHE_DIR/bin/h8300-elf-as, CACHE_DIR/bin/h8300-elf-objcopy).
# Debian's own H8 binutils are too old to read H'nn constants.
# Does nothing when the cache is already there; delete it to build again.
# Exits with 77 when the source tarball is missing, so that the tests which
# need the assembler are reported as skipped; a build that fails fails.
# Usage: build_h8300_binutils.sh CACHE_DIR [SOURCE_TARBALL]
set -u
cache=${1:?usage: build_h8300_binutils.sh CACHE_DIR [SOURCE_TARBALL]}
source=${2:-$(ls /usr/src/binutils/binutils-*.tar.* 2>/dev/null | head -n 1)}
skipped=77

if [ -d "$cache" ]; then
  exit 0
fi
if [ -z "$source" ] || [ ! -f "$source" ]; then
  echo "binutils source not found (install binutils-source): ${source:-/usr/src/binutils/binutils-*.tar.*}"
  exit $skipped
fi

# binutils' configure cannot build in a directory whose path holds a
# blank: the build goes on in a scratch directory whose path holds none.
scratch_parent=${TMPDIR:-/tmp}
case $scratch_parent in *[[:space:]]*) scratch_parent=/tmp ;; esac
work=$(mktemp -d "$scratch_parent/h8300-binutils.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$cache")" && log="$cache.log" || exit 1
echo "building h8300-elf binutils from $source (log: $log)"
if ! {
  mkdir "$work/build" &&
  tar -xf "$source" -C "$work" &&
  cd "$work/build" &&
  ../binutils-*/configure --target=h8300-elf \
    --disable-nls --disable-werror --disable-gdb --disable-gdbserver --disable-sim \
    --disable-gprofng --disable-gprof --disable-ld --disable-libctf \
    --without-zstd MAKEINFO=true &&
  make -j "$(nproc)" all-gas configure-binutils MAKEINFO=true &&
  make -j "$(nproc)" -C binutils objcopy MAKEINFO=true &&
  rm -rf "$cache.new" &&
  mkdir -p "$cache.new/bin" &&
  cp gas/as-new "$cache.new/bin/h8300-elf-as" &&
  cp binutils/objcopy "$cache.new/bin/h8300-elf-objcopy" &&
  # One rename, so that an interrupted build leaves no cache behind.
  mv "$cache.new" "$cache"
} >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "building h8300-elf binutils failed (log: $log)"
  exit 1
fi
echo "h8300-elf binutils built into $cache"
