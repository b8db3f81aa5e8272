#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dotfont check against dotasm on a generated font source (100 MB by
# default), in alternation: each round runs dotasm (console on /dev/null)
# and then `dotfont check` (diagnostics on /dev/null) and gives their
# ratio. Prints the medians of both commands' wall-clock, user and system
# times, the median of the ratios with its minimum and maximum, and both
# programs' peak memory on 1 MB and on the full size. CHECK_OPTION, such
# as -Wno-duplicate-code, is given to every check.
#   bench/check_benchmark.sh [BUILD_DIR] [SIZE_MB] [RUNS] [CHECK_OPTION]
set -euo pipefail
source "$(dirname "$0")/statistics.sh"
build=$(cd "${1:-build}" && pwd)
size=${2:-100}
runs=${3:-9}
option=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

measure=$build/bench/measure
dotasm=$build/dotasm
dotfont=$build/dotfont/dotfont
"$build/bench/generate_font" "$size" > big.txt
"$build/bench/generate_font" 1 > small.txt

# dotfont check with its standard error on /dev/null: measure redirects the other two.
# It exits with 1 when it reports something.
check() {
  "$measure" /dev/null /dev/null sh -c 'exec "$0" check ${1:+"$1"} "$2" 2>/dev/null' "$dotfont" "$option" "$1" || true
}

diagnostics=$("$dotfont" check ${option:+"$option"} big.txt 2>&1 | grep -c ': warning: ' || true)
: > dotasm.times; : > check.times; : > ratios
for _ in $(seq "$runs"); do
  a=$("$measure" /dev/null /dev/null "$dotasm" big.txt)
  c=$(check big.txt)
  echo "$a" >> dotasm.times; echo "$c" >> check.times
  echo "$a $c" | awk '{ print $5 / $1 }' >> ratios
done

echo "input: $(stat -c %s big.txt) bytes; dotfont check ${option:+$option }reports $diagnostics warnings on it; $runs rounds"
for name in dotasm check; do
  printf '%-7s wall %s s, user %s s, system %s s\n' "$name" \
    "$(median $name.times 1)" "$(median $name.times 2)" "$(median $name.times 3)"
done
echo "check / dotasm: $(stats ratios 1)   (median of the rounds' ratios, min to max)"
for name in small big; do
  a=$("$measure" /dev/null /dev/null "$dotasm" $name.txt | cut -d' ' -f4)
  c=$(check $name.txt | cut -d' ' -f4)
  echo "peak memory on $(stat -c %s $name.txt) bytes: dotasm $a KiB, dotfont check $c KiB"
done
