#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs two builds of dotasm on the same inputs, each in a fresh directory, and
# compares their exit statuses, ANK8H.FNT and console output byte for byte:
# the sample font, generated fonts, the help screen, and ANK8H.FNT named as
# its own input.
# Usage: compare_builds.sh REFERENCE_BINARY OTHER_BINARY GENERATE_FONT SAMPLE
set -euo pipefail
reference=$1 other=$2 generate_font=$3 sample=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs one build in its own directory: run BUILD NAME [ARG...]; the directory
# may be prepared beforehand.
run() {
  local binary=$1 dir=$scratch/$2
  shift 2
  mkdir -p "$dir"
  local status=0
  (cd "$dir" && "$binary" "$@" >"$scratch/$(basename "$dir").console" </dev/null) || status=$?
  echo "$status" >"$scratch/$(basename "$dir").status"
}

# Compares the two runs of one case: status, console, and every file left.
compare() {
  local case=$1
  for part in status console; do
    cmp "$scratch/$case-reference.$part" "$scratch/$case-other.$part" || { echo "$case: $part differs"; exit 1; }
  done
  diff -r "$scratch/$case-reference" "$scratch/$case-other" || { echo "$case: files differ"; exit 1; }
}

fonts=$scratch/fonts
mkdir -p "$fonts"
cp "$sample" "$fonts/sample.txt"
"$generate_font" 1 >"$fonts/generated1.txt"
"$generate_font" 4 >"$fonts/generated4.txt"
for font in sample generated1 generated4; do
  for build in reference other; do
    binary=$reference
    [ "$build" = other ] && binary=$other
    run "$binary" "$font-$build" "$fonts/$font.txt"
  done
  compare "$font"
done

for build in reference other; do
  binary=$reference
  [ "$build" = other ] && binary=$other
  run "$binary" "help-$build"
  mkdir -p "$scratch/self-$build"
  cp "$sample" "$scratch/self-$build/ANK8H.FNT"
  run "$binary" "self-$build" ANK8H.FNT
done
compare help
compare self
[ "$(cat "$scratch/help-other.status")" = 1 ] || { echo "help: status is not 1"; exit 1; }
[ "$(cat "$scratch/self-other.status")" = 255 ] || { echo "self: status is not 255"; exit 1; }
cmp "$sample" "$scratch/self-other/ANK8H.FNT" || { echo "self: ANK8H.FNT changed"; exit 1; }
echo "both builds agree"
