#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the build recipes of examples/recipes for real, with make or with CMake:
# a failed dotasm run leaves no ANK8H.FNT behind, a font that dotfont check
# refuses stops the build before dotasm, and a good run gives an object
# whose section holds the bytes of the data lines of ANK8H.FNT, itself the
# same as a run of dotasm by hand, with dotasm's echo in dotasm.log alone.
# Usage: recipes_test.sh make|cmake DOTASM H8300_TOOLS_DIR SOURCE_DIR DOTFONT
# Exits with 77 (skipped) when the H8 assembler is not there.
set -eu
tool=$1 dotasm=$2 tools=$3 source=$4 dotfont=$5
recipes=$source/examples/recipes
font=$source/examples/ascii_kana8x8.txt
# The commands as the files document them, with the built dotasm, dotfont
# and the H8 tools found first on PATH; without dotfont, the rest of PATH
# has none.
plain_path=$(dirname "$dotasm"):$tools:$PATH
PATH=$(dirname "$dotfont"):$plain_path
# make takes no file name with a blank in it: its recipe runs where the
# path holds none, on a copy of the font there. CMake's takes any path.
parent=${TMPDIR:-/tmp}
if [ "$tool" = make ]; then
  case $parent in *[[:space:]]*) parent=/tmp ;; esac
fi
work=$(mktemp -d "$parent/recipes.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$font" font.txt
font=$work/font.txt
# The sample saved in UTF-8, as editors do: dotasm converts it to blank
# glyphs without a word.
iconv -f CP932 -t UTF-8 "$font" > utf8.txt

fail() {
  echo "FAILED: $*"
  exit 1
}

have_assembler() {
  command -v h8300-elf-as >/dev/null && command -v h8300-elf-objcopy >/dev/null
}

# The row bytes of the data lines, as od prints bytes.
data_line_bytes() {
  tab=$(printf '\t')
  sed -n "s/^$tab\.DATA\.B$tab\([^$tab]*\)$tab.*/\1/p" "$1" | tr ',' '\n' | sed "s/^H'0//" |
    tr 'A-F' 'a-f' | tr '\n' ' '
}

section_bytes() {
  h8300-elf-objcopy -O binary -j .text "$1" section.bin
  od -An -v -tx1 section.bin | tr -s ' \n' '  ' | sed 's/^ //'
}

# $1: the object built, $2: its ANK8H.FNT, $3: the build's output.
check_built() {
  test -f "$1" || fail "$1 was not built"
  log=$(dirname "$2")/dotasm.log
  grep -q ':41' "$log" || fail "$log lacks dotasm's echo"
  if grep -q ':41' "$3"; then fail "$3 carries dotasm's echo"; fi
  mkdir by-hand
  (cd by-hand && "$dotasm" "$font" >/dev/null)
  cmp -s by-hand/ANK8H.FNT "$2" || fail "$2 differs from a run by hand"
  test -n "$(data_line_bytes "$2")" || fail "$2 holds no data line"
  test "$(section_bytes "$1")" = "$(data_line_bytes "$2")" || fail "$1 does not hold the row bytes"
}

with_make() {
  if make -f "$recipes/Makefile" FONT=/proc/self/mem >make.log 2>&1; then
    fail "make succeeded on an unreadable font"
  fi
  test ! -e out/ANK8H.FNT || fail "a failed run left out/ANK8H.FNT"
  have_assembler || exit 77
  if make -f "$recipes/Makefile" FONT=utf8.txt >make.log 2>&1; then
    fail "make succeeded on a UTF-8 font"
  fi
  grep -q 'error: this file is UTF-8' make.log || { cat make.log; fail "dotfont check did not stop make"; }
  test ! -e out/ANK8H.FNT || fail "dotasm ran on a font that dotfont check refused"
  make -f "$recipes/Makefile" FONT="$font" >make.log 2>&1 || { cat make.log; fail "make"; }
  grep -q 'dotfont check --werror' make.log || fail "make did not run dotfont check"
  check_built out/ank8h.o out/ANK8H.FNT make.log
  make -q -f "$recipes/Makefile" FONT="$font" || fail "not up to date after a build"
  rm -r out
  PATH=$plain_path make -f "$recipes/Makefile" FONT=utf8.txt >make.log 2>&1 ||
    { cat make.log; fail "make without dotfont"; }
  test -f out/ank8h.o || fail "make without dotfont built nothing"
}

with_cmake() {
  have_assembler || exit 77
  cmake -S "$recipes" -B build -DFONT=/proc/self/mem >cmake.log 2>&1 ||
    { cat cmake.log; fail "configuring"; }
  if cmake --build build >build.log 2>&1; then
    fail "the build succeeded on an unreadable font"
  fi
  test ! -e build/font/ANK8H.FNT || fail "a failed run left build/font/ANK8H.FNT"
  cmake -S "$recipes" -B build -DFONT="$work/utf8.txt" >cmake.log 2>&1 || { cat cmake.log; fail "configuring"; }
  if cmake --build build >build.log 2>&1; then
    fail "the build succeeded on a UTF-8 font"
  fi
  grep -q 'error: this file is UTF-8' build.log || { cat build.log; fail "dotfont check did not stop the build"; }
  test ! -e build/font/ANK8H.FNT || fail "dotasm ran on a font that dotfont check refused"
  cmake -S "$recipes" -B build -DFONT="$font" >cmake.log 2>&1 || { cat cmake.log; fail "configuring"; }
  cmake --build build >build.log 2>&1 || { cat build.log; fail "building"; }
  check_built build/font/ank8h.o build/font/ANK8H.FNT build.log
  PATH=$plain_path cmake -S "$recipes" -B without -DFONT="$work/utf8.txt" >cmake.log 2>&1 ||
    { cat cmake.log; fail "configuring without dotfont"; }
  PATH=$plain_path cmake --build without >build.log 2>&1 || { cat build.log; fail "building without dotfont"; }
  test -f without/font/ank8h.o || fail "the build without dotfont built nothing"
}

"with_$tool"
echo "passed"
