#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs cpp-httplib for a Linux build of dotfont into PREFIX as the one
# header that holds the whole library, from Debian's source package (through
# tools/debian_source.sh, the machine's apt setup left as it is), with its
# CMake package and without TLS or compression: the editor serves plain HTTP
# on 127.0.0.1. Debian's binary package is a shared library built with
# OpenSSL and brotli, which every run of dotfont would then load, whatever
# the subcommand. Does nothing when PREFIX holds it; delete PREFIX to
# install again.
# Usage: build_http_library.sh PREFIX
set -euo pipefail
prefix=${1:?usage: build_http_library.sh PREFIX}
[ -f "$prefix/include/httplib.h" ] && exit 0
project=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "$(dirname "$prefix")" && cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
work="$prefix.work"
rm -rf "$work"
mkdir -p "$work"
log="$work/build.log"
"$project/tools/debian_source.sh" "$prefix.apt" "$log" cpp-httplib libcpp-httplib-dev "$work/httplib"
{
  cmake --no-warn-unused-cli -S "$work/httplib" -B "$work/httplib/build" -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DHTTPLIB_COMPILE=OFF -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF -DHTTPLIB_USE_ZLIB_IF_AVAILABLE=OFF \
    -DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF >>"$log" &&
    cmake --install "$work/httplib/build" >>"$log"
} || { tail -n 30 "$log"; echo "installing cpp-httplib failed (log: $log)" >&2; exit 1; }
# One rename, so that an interrupted run leaves no half library behind.
rm -rf "$prefix"
mv "$work/prefix" "$prefix"
rm -rf "$work"
echo "cpp-httplib's header installed into $prefix"
