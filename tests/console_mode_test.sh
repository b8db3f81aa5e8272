#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dotasm.exe and dotfont.exe on a real console: Wine's console on a terminal
# in a detached tmux session, read back with capture-pane. The probe reads
# the console's mode before and after one run of the program; the mode must
# come back as it was, and the run must end as it should: an interrupted
# one with STATUS_CONTROL_C_EXIT, as Windows ends it.
# Usage: console_mode_test.sh TMUX WINE_RUN PROBE_EXE DOTASM_EXE DOTFONT_EXE SAMPLE CASE
# CASE: conversion, help, not-found, not-open, interrupt or dotfont-interrupt.
set -euo pipefail
# Wine turns the command line's bytes into UTF-16 by the locale's character
# set, which must be UTF-8 for a name to arrive whole, and tmux shows the
# screen in UTF-8 only under such a locale; none may be set where this runs.
export LC_ALL=C.UTF-8
tmux=$1 wine_run=$2 probe=$3 dotasm=$4 dotfont=$5 sample=$6 case=$7
scratch=$(mktemp -d)
socket=$scratch/tmux
trap '"$tmux" -S "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$scratch/work"

# The program's path as Wine's drive Z: shows the Unix root.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# A name with kanji and a letter that Shift-JIS lacks, which a console
# shows as typed. (Wine's console on a terminal shows a character beyond the
# Basic Multilingual Plane as two unknown ones, whoever writes it.)
missing_name='字体café.txt'
probe_args=()
expected_status=
expected_line=
case $case in
conversion)
  cp "$sample" "$scratch/work/font.txt"
  probe_args=("$(windows_path "$dotasm")" font.txt)
  expected_status=0x0 ;;
help)
  probe_args=("$(windows_path "$dotasm")")
  expected_status=0x1
  expected_line='使い方：　A>DOTASM  ANK5FONT.MAP' ;;
not-found)
  probe_args=("$(windows_path "$dotasm")" "$missing_name")
  expected_status=0xff
  expected_line="file not found $missing_name" ;;
not-open)
  cp "$sample" "$scratch/work/font.txt"
  mkdir "$scratch/work/ANK8H.FNT"
  probe_args=("$(windows_path "$dotasm")" font.txt)
  expected_status=0xff
  expected_line='file not open ANK8H.FNT' ;;
interrupt)
  probe_args=(--interrupt "$(windows_path "$dotasm")")
  expected_status=0xc000013a
  expected_line=':30' ;; # the echo of the line read before the Ctrl-C
dotfont-interrupt)
  probe_args=(--interrupt "$(windows_path "$dotfont")" check)
  expected_status=0xc000013a ;;
*)
  echo "unknown case $case" >&2
  exit 2 ;;
esac

# The probe's command, quoted for bash; the shell stays after it, so that the
# pane stays to be read.
{
  printf '%q ' "$wine_run" "$probe" "${probe_args[@]}"
  printf '\nexec sleep 600\n'
} >"$scratch/run.sh"
"$tmux" -S "$socket" -u new-session -d -x 200 -y 50 -c "$scratch/work" "bash '$scratch/run.sh'"

# The probe's report is whole once its full stop is on the screen.
report_pattern='^(console mode before|probe:).*\.$'
screen=
for _ in $(seq 240); do
  screen=$("$tmux" -S "$socket" -u capture-pane -p)
  grep -qE "$report_pattern" <<<"$screen" && break
  sleep 0.25
done
report=$(grep -E "$report_pattern" <<<"$screen" || true)
fail() {
  printf '%s\n--- screen:\n%s\n' "$1" "$screen"
  exit 1
}
[ -n "$report" ] || fail "the probe did not report within a minute"
[[ $report =~ ^console\ mode\ before\ (0x[0-9a-f]+)\ after\ (0x[0-9a-f]+),\ (.*)\ (0x[0-9a-f]+)\.$ ]] ||
  fail "the probe failed: $report"
before=${BASH_REMATCH[1]} after=${BASH_REMATCH[2]} ending=${BASH_REMATCH[3]} status=${BASH_REMATCH[4]}
[ "$before" != 0xffffffff ] || fail "no console: $report"
[ "$before" = "$after" ] || fail "console mode not put back: $report"
[ "$ending" = "exit status" ] || fail "dotasm.exe still running after Ctrl-C: $report"
[ "$status" = "$expected_status" ] || fail "exit status $status, not $expected_status"
[ -z "$expected_line" ] || grep -qF -- "$expected_line" <<<"$screen" || fail "the screen lacks: $expected_line"
echo "$report"
