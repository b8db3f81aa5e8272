# SPDX-License-Identifier: MIT
# Figures of the benchmark scripts' rounds, sourced by them.
# Column $2 of file $1 (or of standard input): median, minimum and maximum.
stats() { awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f to %.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# Column $2 of file $1: the median alone.
median() { awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", v[int((NR + 1) / 2)] }'; }
