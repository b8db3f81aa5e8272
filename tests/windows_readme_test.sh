#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README.txt of the Windows folder as its reader meets it: UTF-8 with a
# byte-order mark and CR LF, no link to a file that the folder lacks, no
# Unix command; and every command it gives, in a copy of the folder, run by
# Wine's cmd from a batch file as typed, the cmd form and then the
# PowerShell form (a program of the folder with .\ before it, which cmd runs
# alike, or a cmd command through cmd /c), each checked against what the
# README says it does.
# Usage: windows_readme_test.sh FOLDER WINE_RUN
set -euo pipefail
folder=$1 wine_run=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
readme=$folder/README.txt

fail() {
  echo "README.txt: $*" >&2
  exit 1
}

[ "$(head -c 3 "$readme")" = $'\xEF\xBB\xBF' ] || fail "no UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "not UTF-8"
! grep -qv $'\r$' "$readme" || fail "a line without CR LF: $(grep -nv $'\r$' "$readme" | head -n 1)"
! grep -qE '\]\(|https?:|\.md\b|docs/|examples/|tests/|bench/' "$readme" || fail "a link: $(grep -nE '\]\(|https?:|\.md\b|docs/|examples/|tests/|bench/' "$readme")"
! grep -qwE '/usr|tr|sed|iconv|man|ls|cat|sh|\$PWD' "$readme" || fail "a Unix command: $(grep -nwE '/usr|tr|sed|iconv|man|ls|cat|sh|\$PWD' "$readme")"
# Each file it names with an extension is in the folder, or one that a
# command makes.
for name in $(grep -oE '[A-Za-z0-9_*-]+\.(exe|txt|png)\b' "$readme" | sort -u); do
  [[ $name == *'*'* ]] || [ -e "$folder/$name" ] || grep -qE "(-o|/a) $name([^A-Za-z0-9_.-]|$)" <(tr -d '\r' <"$readme") ||
    fail "names $name, which the folder lacks"
done

# The commands, in order: "cmd> LINE", each followed by "PS>  LINE".
mapfile -t cmd_lines < <(sed -n 's/^  cmd> \(.*\)\r$/\1/p' "$readme")
mapfile -t ps_lines < <(sed -n 's/^  PS>  \(.*\)\r$/\1/p' "$readme")
[ ${#cmd_lines[@]} -gt 0 ] || fail "no commands"
[ ${#cmd_lines[@]} = ${#ps_lines[@]} ] || fail "${#cmd_lines[@]} cmd commands, ${#ps_lines[@]} PowerShell ones"
for i in "${!cmd_lines[@]}"; do
  [ "${ps_lines[i]}" = ".\\${cmd_lines[i]}" ] || [ "${ps_lines[i]}" = "cmd /c ${cmd_lines[i]}" ] ||
    fail "PowerShell's '${ps_lines[i]}' is not cmd's '${cmd_lines[i]}'"
done

# Runs LINE in the folder's copy as typed in a batch file, its output in
# out, err and status.
work=$scratch/folder
cp -r "$folder" "$work"
run() {
  printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$work/step.bat"
  status=0
  (cd "$work" && "$wine_run" cmd /c step.bat >"$scratch/out" 2>"$scratch/err" </dev/null) || status=$?
  rm "$work/step.bat"
}

# What each command does, as the README says it.
check() {
  local line=$1
  case $line in
  'dotasm.exe ascii_kana8x8.txt')
    [ "$status" = 0 ] && [ "$(tail -c 1 "$work/ANK8H.FNT")" = $'\x1A' ] &&
      grep -qF $'\t.DATA.B\tH\'01C,H\'022,H\'022,H\'022,H\'03E,H\'022,H\'022,H\'000\t; :41\r' "$work/ANK8H.FNT" ;;
  'dotasm.exe')
    [ "$status" = 1 ] && grep -q 'ANK5FONT.MAP' "$scratch/out" ;;
  'dotfont.exe check ascii_kana8x8.txt' | 'dotfont.exe check ascii*.txt')
    [ "$status" = 0 ] && [ ! -s "$scratch/out" ] && [ ! -s "$scratch/err" ] ;;
  'dotfont.exe list ascii_kana8x8.txt')
    [ "$status" = 0 ] && [ "$(head -n 1 "$scratch/out")" = $'0 :20 00 00 00 00 00 00 00 00\r' ] &&
      [ "$(wc -l <"$scratch/out")" = 158 ] ;;
  'dotfont.exe show ascii_kana8x8.txt 41-48')
    [ "$status" = 0 ] && [ "$(head -n 1 "$scratch/out")" = $':41       :42       :43       :44       :45       :46       :47       :48\r' ] ;;
  'dotfont.exe sheet ascii_kana8x8.txt --text="Hello, world!" -o sheet.png')
    [ "$status" = 0 ] && [ "$(head -c 8 "$work/sheet.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ;;
  'dotfont.exe import ANK8H.FNT -o back.txt')
    [ "$status" = 0 ] && cmp -s "$work/back.txt" "$folder/ascii_kana8x8.txt" ;;
  'copy ANK8H.FNT /a ank8h.s /b')
    [ "$status" = 0 ] && cmp -s "$work/ank8h.s" <(head -c -1 "$work/ANK8H.FNT") && ! grep -q $'\x1A' "$work/ank8h.s" ;;
  'dotfont.exe --help' | 'dotfont.exe /?')
    [ "$status" = 0 ] && [ "$(head -n 1 "$scratch/out")" = $'Usage: dotfont SUBCOMMAND [options] FILE...\r' ] ;;
  'dotfont.exe check --help')
    [ "$status" = 0 ] && head -n 1 "$scratch/out" | grep -q '^Usage: dotfont check' ;;
  *)
    fail "no check for '$line'" ;;
  esac
}

for i in "${!cmd_lines[@]}"; do
  for form in "${cmd_lines[i]}" "${ps_lines[i]}"; do
    run "$form"
    check "${cmd_lines[i]}" ||
      fail "'$form' does not do what the README says (status $status): $(head -c 600 "$scratch/out") $(head -c 600 "$scratch/err")"
  done
done
echo "README.txt: ${#cmd_lines[@]} commands, each in cmd and PowerShell form, do what it says"
