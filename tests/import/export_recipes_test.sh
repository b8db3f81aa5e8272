#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the export recipes of examples/recipes as their usage lines say,
# with the built dotfont first on PATH: the C header through the C compiler
# and the GNU as source through each of Debian's assemblers for SuperH and
# H8. Each object's section must hold the ROM image that `dotfont export -f
# bin` makes of the same font, and a font with a warning must stop the
# build with no output left behind.
# Usage: export_recipes_test.sh DOTFONT SOURCE_DIR
set -eu
dotfont=$1 source=$2
recipes=$source/examples/recipes
font=$source/examples/ascii_kana8x8.txt
PATH=$(dirname "$dotfont"):$PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# make takes no file name with a blank in it: the recipes get a copy of the
# font here, by a name relative to the folder they run in.
cp "$font" font.txt

fail() {
  echo "FAILED: $*"
  exit 1
}

section_of() { # object objcopy section
  "$2" -O binary -j "$3" "$1" section.bin
  cmp -s section.bin expected.bin || fail "$1's $3 is not the font's ROM image"
}

"$dotfont" export -f bin "$font" -o expected.bin
# A half-width space in place of the first cell shifts the row: check
# warns, and nothing is built.
sed '2s/^\x81\x40/ /' "$font" > warned.txt

make -f "$recipes/export-c.mk" FONT=font.txt >make.log 2>&1 || { cat make.log; fail "export-c.mk"; }
section_of out/ank_font.o objcopy .rodata
if make -f "$recipes/export-c.mk" FONT=warned.txt OUT=warned >make.log 2>&1; then
  fail "export-c.mk built a font that check warns about"
fi
test ! -e warned/ank_font.h || fail "a stopped build left warned/ank_font.h"

for tools in sh-elf h8300-hms; do
  rm -rf out
  make -f "$recipes/export-gas.mk" FONT=font.txt AS=$tools-as >make.log 2>&1 || { cat make.log; fail "export-gas.mk with $tools-as"; }
  section_of out/ank_font.o $tools-objcopy .rodata
done
echo "export recipes build the font's bytes"
