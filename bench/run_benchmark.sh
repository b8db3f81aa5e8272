#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process benchmark. On a generated font source (100 MB by default)
# dotasm alternates with its floors (bench/floor.cpp: the same reads and as
# many bytes written, nothing else) and with `tee ANK8H.FNT`: with the
# console on /dev/null against the tight floor, the loose one and tee, and
# with the console on a file against the tight floor. Each round gives a
# ratio to each; the script prints their medians, minima and maxima, the
# medians of the commands' wall-clock, user and system times, and dotasm's
# peak memory. Then user-space instructions per input byte on 10 MB
# (callgrind, where valgrind is installed), and dotasm against `cp` on the
# sample font.
#   bench/run_benchmark.sh [BUILD_DIR] [SIZE_MB] [RUNS] [SMALL_RUNS]
set -euo pipefail
source "$(dirname "$0")/statistics.sh"
build=$(cd "${1:-build}" && pwd)
size=${2:-100}
runs=${3:-9}
small_runs=${4:-101}
sample=$(cd "$(dirname "$0")/../examples" && pwd)/ascii_kana8x8.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

measure=$build/bench/measure
dotasm=$build/dotasm
floor=$build/bench/floor
"$build/bench/generate_font" "$size" > big.txt
"$build/bench/generate_font" 1 > small.txt


# The floor writes what dotasm writes: its output, and the echo it would build.
"$dotasm" big.txt > echo.txt
output_bytes=$(stat -c %s ANK8H.FNT)
echo_bytes=$(stat -c %s echo.txt)
rm echo.txt

: > dotasm.times; : > tight.times; : > dotasm_file.times; : > tight_file.times; : > floor.times; : > tee.times
: > ratios
for _ in $(seq "$runs"); do
  d=$("$measure" /dev/null /dev/null "$dotasm" big.txt)
  g=$("$measure" /dev/null /dev/null "$floor" --tight big.txt "$output_bytes" "$echo_bytes")
  df=$("$measure" /dev/null console.txt "$dotasm" big.txt)
  gf=$("$measure" /dev/null console.txt "$floor" --tight big.txt "$output_bytes" "$echo_bytes")
  f=$("$measure" /dev/null /dev/null "$floor" big.txt "$output_bytes" "$echo_bytes")
  t=$("$measure" big.txt /dev/null tee ANK8H.FNT)
  echo "$d" >> dotasm.times; echo "$g" >> tight.times; echo "$df" >> dotasm_file.times
  echo "$gf" >> tight_file.times; echo "$f" >> floor.times; echo "$t" >> tee.times
  echo "${d%% *} ${g%% *} ${df%% *} ${gf%% *} ${f%% *} ${t%% *}" |
    awk '{ print $1 / $2, $3 / $4, $1 / $5, $1 / $6 }' >> ratios
done
rm -f console.txt

echo "input: $(stat -c %s big.txt) bytes; ANK8H.FNT $output_bytes bytes, echo $echo_bytes bytes; $runs rounds"
for name in dotasm tight dotasm_file tight_file floor tee; do
  printf '%-11s wall %s s, user %s s, system %s s\n' "$name" \
    "$(median $name.times 1)" "$(median $name.times 2)" "$(median $name.times 3)"
done
echo "(tight: the tight floor; _file: the console on a file; floor: the loose floor)"
echo "dotasm / tight floor, console on /dev/null: $(stats ratios 1)   (median of the rounds' ratios, min to max)"
echo "dotasm / tight floor, console on a file:    $(stats ratios 2)"
echo "dotasm / loose floor, console on /dev/null: $(stats ratios 3)"
echo "dotasm / tee, console on /dev/null:         $(stats ratios 4)"
small_kib=$("$measure" /dev/null /dev/null "$dotasm" small.txt | cut -d' ' -f4)
big_kib=$("$measure" /dev/null /dev/null "$dotasm" big.txt | cut -d' ' -f4)
echo "peak memory:    $small_kib KiB on $(stat -c %s small.txt) bytes, $big_kib KiB on $(stat -c %s big.txt) bytes"

if command -v valgrind > /dev/null; then
  "$build/bench/generate_font" 10 > f10.txt
  instructions() { # console file
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dotasm" f10.txt 2>&1 > "$1" |
      awk '/refs:/ { gsub(",", "", $NF); print $NF }'
  }
  bytes=$(stat -c %s f10.txt)
  for console in /dev/null echo.txt; do
    n=$(instructions $console)
    awk -v n="$n" -v b="$bytes" -v c="$console" \
      'BEGIN { printf "instructions:   %d on %d bytes, %.2f a byte (console to %s)\n", n, b, n / b, c }'
  done
fi

: > small.ratios
for _ in $(seq "$small_runs"); do
  d=$("$measure" /dev/null /dev/null "$dotasm" "$sample" | cut -d' ' -f1)
  c=$("$measure" /dev/null /dev/null cp "$sample" copy.txt | cut -d' ' -f1)
  echo "$d $c" | awk '{ print $1 * 1000, $2 * 1000, $1 / $2 }' >> small.ratios
done
echo "sample font ($(stat -c %s "$sample") bytes), $small_runs rounds: dotasm $(stats small.ratios 1) ms," \
  "cp $(stats small.ratios 2) ms, dotasm / cp $(stats small.ratios 3)"
