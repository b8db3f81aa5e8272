#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dotfont.exe's text in cmd on a real console (Wine's, on a terminal in a
# detached tmux session): redirected, a diagnostic is in the console's code
# page, whichever chcp chose, its file name included, with "?" for what the
# code page lacks, and CR LF line ends; on the console, a font source that
# import writes is shown converted, and a sheet's PNG is refused.
# Usage: console_text_test.sh TMUX WINE_RUN DOTFONT_EXE
set -euo pipefail
# Wine and tmux as in console_mode_test.sh.
export LC_ALL=C.UTF-8
tmux=$1 wine_run=$2 dotfont=$3
scratch=$(mktemp -d)
socket=$scratch/tmux
trap '"$tmux" -S "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
work=$scratch/work
mkdir -p "$work/names"

windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# A glyph whose first row has two cells: check quotes it.
{
  printf ':41\r\n\x81\x97\x81\x97\r\n'
  for _ in 1 2 3 4 5 6 7; do printf '\x81\x40%.0s' 1 2 3 4 5 6 7 8; printf '\r\n'; done
} >"$work/names/字体 é.txt"
cp "$work/names/字体 é.txt" "$work/font.src"

# cmd reads a batch file in the console's code page: the Japanese name is
# reached through a wildcard.
exe=$(windows_path "$dotfont")
{
  printf '@echo off\r\n'
  for page in 65001 932 437; do
    printf 'chcp %s >nul\r\n"%s" check names\\*.txt 2> %s.err\r\n' "$page" "$exe" "$page"
  done
  printf '"%s" import font.src --codes=41\r\n' "$exe"
  printf '"%s" sheet font.src -o - 2> sheet.err\r\n' "$exe"
  printf 'echo sheet status %%errorlevel%%.\r\n'
} >"$work/run.bat"
printf '%q cmd /c run.bat\nexec sleep 600\n' "$wine_run" >"$scratch/run.sh"
"$tmux" -S "$socket" -u new-session -d -x 200 -y 50 -c "$work" "bash '$scratch/run.sh'"

screen=
for _ in $(seq 240); do
  screen=$("$tmux" -S "$socket" -u capture-pane -p)
  grep -q '^sheet status [0-9]*\.$' <<<"$screen" && break
  sleep 0.25
done
fail() {
  printf '%s\n--- screen:\n%s\n' "$1" "$screen"
  exit 1
}
grep -q '^sheet status [0-9]*\.$' <<<"$screen" || fail "the batch file did not end within a minute"

# The diagnostic in each code page: NAME and AT ('＠') as it holds them.
expect_diagnostic() {
  local page=$1 name=$2 at=$3 expected
  expected=$(printf 'names\\%s.txt:2:5: warning: row 0 of glyph '"':41'"' has only 4 of the 16 bytes of its cells: dotasm reads cells 3 to 8 as clear [-Wshort-row]\r\n 2 | %s%s\r\n   |     ^\r\n.' "$name" "$at" "$at")
  [ "$(cat "$work/$page.err"; echo .)" = "$expected" ] ||
    fail "under code page $page: $(od -c "$work/$page.err" | head -n 4)"
}
expect_diagnostic 65001 '字体 é' '＠'
expect_diagnostic 932 $'\x8E\x9A\x91\xCC ?' $'\x81\x97'
expect_diagnostic 437 $'?? \x82' '?'

grep -qF '＠＠　　　　　　; 0' <<<"$screen" || fail "import's font source is not shown converted"
grep -qx 'sheet status 2\.' <<<"$screen" || fail "sheet -o - on the console did not fail"
grep -q 'standard output is a terminal' "$work/sheet.err" || fail "sheet -o - on the console: $(cat "$work/sheet.err")"
grep -q 'PNG' <<<"$screen" && fail "the PNG reached the console"
echo "dotfont.exe's text follows the console's code page"
