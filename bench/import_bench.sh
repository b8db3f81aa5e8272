#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time and peak memory of dotfont import --crop on the two large fonts of
# Debian's Unifont packages, of which import writes 158 glyphs, with the
# median of ROUNDS runs; a second dotfont, when given, runs in alternation
# with the first, for a before and after.
#   bench/import_bench.sh [BUILD_DIR [ROUNDS [OTHER_DOTFONT]]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-9}
measure=$build/bench/measure
programs=("$build/dotfont/dotfont")
[ -n "${3:-}" ] && programs+=("$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

for font in /usr/share/unifont/unifont.hex /usr/share/fonts/X11/misc/unifont.pcf.gz; do
  for i in "${!programs[@]}"; do : > "$work/$i.times"; : > "$work/$i.peaks"; done
  for _ in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
      read -r wall _ _ kib < <("$measure" /dev/null /dev/null "${programs[$i]}" import --crop "$font" -o "$work/font.txt")
      echo "$wall" >> "$work/$i.times"
      echo "$kib" >> "$work/$i.peaks"
    done
  done
  for i in "${!programs[@]}"; do
    printf '%-16s %-44s median %.3f s, peak %d KiB\n' "$(basename "$font")" "${programs[$i]}" \
      "$(median < "$work/$i.times")" "$(median < "$work/$i.peaks")"
  done
done
