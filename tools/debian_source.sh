#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Unpacks the Debian source package PACKAGE into DIR, through
# tools/debian_apt.sh with its state in STATE_DIR: the version of the
# installed BINARY package when the mirror still has it, otherwise the
# newest it has. Downloads go to DIR.download, apt's words to LOG. Prints
# "PACKAGE VERSION".
# Usage: debian_source.sh STATE_DIR LOG PACKAGE BINARY DIR
set -euo pipefail
usage="usage: debian_source.sh STATE_DIR LOG PACKAGE BINARY DIR"
state=${1:?$usage} log=${2:?$usage} package=${3:?$usage} binary=${4:?$usage} dir=${5:?$usage}
apt=$(cd "$(dirname "$0")" && pwd)/debian_apt.sh
installed=$(dpkg-query -W -f '${Version}' "$binary" 2>/dev/null || true)
mkdir -p "$dir.download"
for version in $installed $("$apt" "$state" apt-cache showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -V -r); do
  if (cd "$dir.download" && "$apt" "$state" apt-get source --download-only "$package=$version") >>"$log" 2>&1; then
    # apt checked the files against the signed index; dpkg-source need not.
    dpkg-source --no-check -x "$dir.download/${package}_${version#*:}.dsc" "$dir" >>"$log" 2>&1
    echo "$package $version"
    exit 0
  fi
done
echo "no source of $package could be fetched (log: $log)" >&2
exit 1
