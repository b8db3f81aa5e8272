#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time and peak memory of dotfont sheet on generated fonts of 10,000 and
# 100,000 glyphs, beside the size its picture would take held whole (a byte
# a pixel) and the peak of dotfont list, which reads the font alone.
#   bench/sheet_bench.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
measure=$build/bench/measure
dotfont=$build/dotfont/dotfont

# The width and height in a PNG's header, big-endian at bytes 16 to 23.
dimensions() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

for glyphs in 10000 100000; do
  # A generated glyph takes 10 lines with the blank one after it.
  { "$build/bench/generate_font" $((glyphs / 4000 + 1)) || true; } | head -n $((glyphs * 10 - 1)) > font.txt
  read -r wall user sys sheet_kib < <("$measure" /dev/null /dev/null "$dotfont" sheet font.txt -o sheet.png 2>/dev/null)
  read -r _ _ _ list_kib < <("$measure" /dev/null /dev/null "$dotfont" list font.txt)
  read -r width height < <(dimensions sheet.png)
  printf '%6d glyphs: %5.2f s (user %.2f, system %.2f), peak %6d KiB; dotfont list %6d KiB\n' \
    "$glyphs" "$wall" "$user" "$sys" "$sheet_kib" "$list_kib"
  printf '               picture %d x %d = %d KiB held whole, PNG %d KiB\n' \
    "$width" "$height" $((width * height / 1024)) $(($(stat -c %s sheet.png) / 1024))
done
