#!/usr/bin/env bash
# Whole-process benchmark: dotasm against its floor, `tee ANK8H.FNT`, which
# reads the same font source once and writes it twice. Runs alternate in one
# session; prints both medians, their ratio, and dotasm's peak memory on a
# small and a large input.
#   bench/run_benchmark.sh [BUILD_DIR] [SIZE_MB] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
size=${2:-100}
runs=${3:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$build/bench/generate_font" "$size" > big.txt
"$build/bench/generate_font" 1 > small.txt
measure=$build/bench/measure
dotasm=$build/dotasm

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > dotasm.times
: > tee.times
for _ in $(seq "$runs"); do
  "$measure" /dev/null /dev/null "$dotasm" big.txt >> dotasm.times
  "$measure" big.txt /dev/null tee ANK8H.FNT | cut -d' ' -f1 >> tee.times
done
dotasm_median=$(cut -d' ' -f1 dotasm.times | median)
user_median=$(cut -d' ' -f2 dotasm.times | median)
sys_median=$(cut -d' ' -f3 dotasm.times | median)
tee_median=$(median < tee.times)
small_kib=$("$measure" /dev/null /dev/null "$dotasm" small.txt | cut -d' ' -f4)
big_kib=$("$measure" /dev/null /dev/null "$dotasm" big.txt | cut -d' ' -f4)

echo "input: $(stat -c %s big.txt) bytes, $runs runs each"
echo "dotasm median: $dotasm_median s (user $user_median s, system $sys_median s)"
echo "tee median:    $tee_median s"
awk -v d="$dotasm_median" -v t="$tee_median" 'BEGIN { printf "ratio:         %.2f\n", d / t }'
echo "peak memory:   $small_kib KiB on $(stat -c %s small.txt) bytes, $big_kib KiB on $(stat -c %s big.txt) bytes"
