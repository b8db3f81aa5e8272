#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes ROOT, the directory that qemu-user takes as / for the aarch64
# programs (QEMU_LD_PREFIX) and in which the cross build finds dotfont's
# libraries: the cross toolchain's libraries in /lib, the C library's
# converters (gconv), which iconv loads and the cross toolchain does not
# ship, from Debian's libc6 for arm64, and Debian's arm64 packages of
# libpng, FreeType and zlib with their headers. Does nothing when ROOT is
# already there; delete it to make it again.
# Usage: make_qemu_root.sh ROOT
set -euo pipefail
root=${1:?usage: make_qemu_root.sh ROOT}
[ -d "$root" ] && exit 0
cross=/usr/aarch64-linux-gnu
tools=$(cd "$(dirname "$0")/../tools" && pwd)

work="$root.work"
rm -rf "$work"
mkdir -p "$work/download" "$work/root/lib" "$work/root/usr/lib/aarch64-linux-gnu"
libraries=(libpng16-16 libpng-dev zlib1g zlib1g-dev libfreetype6 libfreetype-dev libbrotli1)
(cd "$work/download" && "$tools/debian_apt.sh" "$work/apt" apt-get download libc6:arm64 "${libraries[@]/%/:arm64}")
# Of the C library only its converters: the loader and the library are the
# cross toolchain's, which the programs are linked against.
dpkg -x "$work"/download/libc6_*_arm64.deb "$work/libc6"
mv "$work/libc6/usr/lib/aarch64-linux-gnu/gconv" "$work/root/usr/lib/aarch64-linux-gnu/"
for package in "${libraries[@]}"; do
  dpkg -x "$work/download/${package}_"*_arm64.deb "$work/root"
done
ln -s "$cross"/lib/* "$work/root/lib/"
# Links that name a file by its absolute path point into the root.
find "$work/root" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  case $target in "$cross"/*) continue ;; esac
  ln -sfn "$root$target" "$link"
done
# One rename, so that an interrupted run leaves no root behind.
mv "$work/root" "$root"
rm -rf "$work"
