#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds GNU as and objcopy for h8300-elf from Debian's binutils-source into
# CACHE_DIR (CACHE_DIR/bin/h8300-elf-as, CACHE_DIR/bin/h8300-elf-objcopy).
# Debian's own H8 binutils are too old to read H'nn constants.
# Does nothing when the cache is already there; delete it to build again.
# Exits with 77 when
# the source tarball is missing or the build fails, so that the tests which
# need the assembler are reported as skipped.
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

work="$cache.work"
rm -rf "$work"
mkdir -p "$work/build" || exit $skipped
log="$work/build.log"
echo "building h8300-elf binutils from $source (log: $log)"
if ! {
  tar -xf "$source" -C "$work" &&
  cd "$work/build" &&
  ../binutils-*/configure --target=h8300-elf \
    --disable-nls --disable-werror --disable-gdb --disable-gdbserver --disable-sim \
    --disable-gprofng --disable-gprof --disable-ld --disable-libctf \
    --without-zstd MAKEINFO=true &&
  make -j "$(nproc)" all-gas configure-binutils MAKEINFO=true &&
  make -j "$(nproc)" -C binutils objcopy MAKEINFO=true &&
  mkdir -p "$work/tools/bin" &&
  cp gas/as-new "$work/tools/bin/h8300-elf-as" &&
  cp binutils/objcopy "$work/tools/bin/h8300-elf-objcopy" &&
  # One rename, so that an interrupted build leaves no cache behind.
  mv "$work/tools" "$cache"
} >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "building h8300-elf binutils failed"
  exit $skipped
fi
rm -rf "$work"
echo "h8300-elf binutils built into $cache"
