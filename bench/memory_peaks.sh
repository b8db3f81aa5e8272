#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of dotasm on inputs that would make a careless reader grow:
# blank lines inside a glyph, long NUL tails, a sparse file, /dev/zero, and
# one very long row, against the sample font.
#   bench/memory_peaks.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
examples=$(cd "$(dirname "$0")/../examples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
measure=$build/bench/measure
dotasm=$build/dotasm

# The help screen's zero: a header and its eight rows, CR LF.
header=$':30\r\n'
rows=$(printf '\201\100\201\100\201\227\201\227\201\227\201\100\201\100\201\100; %d\r\n' 0 1 2 3 4 5 6 7)

{ printf %s "$header"; { yes $'\r' || true; } | head -n 25000000; printf '%s\r\n' "$rows"; } > blank_lines.txt
{ printf %s "$header"; for _ in 1 2 3 4 5; do printf 'x'; head -c 20000000 /dev/zero; printf '\r\n'; done
  printf '%s\r\n' "$rows"; } > nul_tails.txt
truncate -s 1G sparse.txt
{ printf %s "$header"; head -c 200000000 /dev/zero | tr '\0' 'x'; printf '\r\n%s\r\n' "$rows"; } > long_row.txt

peak() { # name, then the command after measure's two redirections
  local name=$1; shift
  local kib
  kib=$("$measure" /dev/null /dev/null "$@" | cut -d' ' -f4) || true
  printf '%-34s %8s KiB\n' "$name" "$kib"
}

peak "sample font" "$dotasm" "$examples"/*.txt
peak "25 million blank lines in a glyph" "$dotasm" blank_lines.txt
peak "five 20 MB NUL tails in a glyph" "$dotasm" nul_tails.txt
peak "sparse 1 GB file" "$dotasm" sparse.txt
peak "5 seconds of /dev/zero" timeout 5 "$dotasm" /dev/zero
peak "a 200 MB row" "$dotasm" long_row.txt
