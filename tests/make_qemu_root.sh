#!/usr/bin/env bash
# Makes ROOT, the directory that qemu-user takes as / for the aarch64
# programs (QEMU_LD_PREFIX): the cross toolchain's libraries as /lib, and
# the C library's converters (gconv), which iconv loads and the cross
# toolchain does not ship, from Debian's libc6 for arm64. Does nothing when
# ROOT is already there; delete it to make it again.
# Usage: make_qemu_root.sh ROOT
set -euo pipefail
root=${1:?usage: make_qemu_root.sh ROOT}
[ -d "$root" ] && exit 0
cross=/usr/aarch64-linux-gnu
tools=$(cd "$(dirname "$0")/../tools" && pwd)

work="$root.work"
rm -rf "$work"
mkdir -p "$work/download" "$work/root/usr/lib/aarch64-linux-gnu"
(cd "$work/download" && "$tools/debian_apt.sh" "$work/apt" apt-get download libc6:arm64)
dpkg -x "$work"/download/libc6_*_arm64.deb "$work/libc6"
mv "$work/libc6/usr/lib/aarch64-linux-gnu/gconv" "$work/root/usr/lib/aarch64-linux-gnu/"
ln -s "$cross/lib" "$work/root/lib"
# One rename, so that an interrupted run leaves no root behind.
mv "$work/root" "$root"
rm -rf "$work"
