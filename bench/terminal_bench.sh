#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dotasm on a pseudo-terminal against `cat` of the same screen bytes, in
# alternation, on the sample font: in the C locale, where the screen gets
# the Shift-JIS bytes as they are, and in C.UTF-8, where dotasm converts
# them and cat is given them converted. Prints the median times and the
# median of the rounds' ratios with its minimum and maximum, and, where
# strace is installed, how many writes dotasm makes to the terminal. With
# OTHER_DOTASM, that binary alternates with the two as well.
#   bench/terminal_bench.sh [BUILD_DIR] [ROUNDS] [OTHER_DOTASM]
set -euo pipefail
source "$(dirname "$0")/statistics.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-101}
other=${3:-}
sample=$(cd "$(dirname "$0")/../examples" && pwd)/ascii_kana8x8.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
on_terminal=$build/bench/measure_on_terminal
dotasm=$build/dotasm

"$dotasm" "$sample" > screen.C # a redirected console gets the bytes a C-locale terminal does
iconv -f CP932 -t UTF-8 screen.C > screen.C.UTF-8
for locale in C C.UTF-8; do
  : > rounds
  for _ in $(seq "$rounds"); do
    d=$(LC_ALL=$locale "$on_terminal" "$dotasm" "$sample" | cut -d' ' -f1)
    c=$(LC_ALL=$locale "$on_terminal" cat "screen.$locale" | cut -d' ' -f1)
    o=$d
    [ -n "$other" ] && o=$(LC_ALL=$locale "$on_terminal" "$other" "$sample" | cut -d' ' -f1)
    echo "$d $c $o" | awk '{ print $1 * 1000, $2 * 1000, $3 * 1000, $1 / $2, $3 / $2 }' >> rounds
  done
  echo "$locale, $rounds rounds: dotasm $(stats rounds 1) ms, cat $(stats rounds 2) ms, dotasm / cat $(stats rounds 4)"
  [ -n "$other" ] && echo "  $other $(stats rounds 3) ms, it / cat $(stats rounds 5)"
  if command -v strace > /dev/null; then
    LC_ALL=$locale strace -f -qq -e trace=write -o trace "$on_terminal" "$dotasm" "$sample" > /dev/null
    grep -v 'write([0-9]*, "[0-9. ]*\\n", ' trace | awk '/write\(1,/ { n++; s += $NF } END { printf "  dotasm: %d writes to the terminal, %d bytes\n", n, s }'
  fi
done
