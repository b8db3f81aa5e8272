#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tests the packages that tools/make_packages.sh made, as a user gets them.
# The .deb: its files, all root's, installed with dpkg into a scratch root
# whose database holds the system's own entries of the packages it depends
# on (so that dpkg checks the dependencies that dpkg-shlibdeps found), the
# programs run from there against those of a build, lintian without an
# error or a warning, and removed without a trace. Run by anyone but root,
# dpkg installs into the scratch root all the same, the files then owned by
# the caller. The zip: its files, the DLLs its programs need (the system's
# alone), the programs run under Wine from the unpacked folder against
# those of a build, and the commands of its README.txt.
# Usage: package_test.sh PACKAGE_DIR REFERENCE_BUILD
# REFERENCE_BUILD is a Linux build of the same source (dotasm,
# dotfont/dotfont, bench/generate_font). WINEPREFIX, when set, is a Wine prefix to use.
set -euo pipefail
packages=$(cd "${1:?usage: package_test.sh PACKAGE_DIR REFERENCE_BUILD}" && pwd)
reference=$(cd "${2:?usage: package_test.sh PACKAGE_DIR REFERENCE_BUILD}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

# The one file of PATTERN in the package directory.
only_file() {
  local found=("$packages"/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not exactly one $1 in $packages"
  echo "${found[0]}"
}

# Compares the regular files under DIR, one relative path a line, with the
# expected list on standard input.
expect_files() {
  diff <(grep -v '^$' | sort) <(cd "$1" && find . -type f | sed 's|^\./||' | sort) || fail "the files of $2 differ from the expected ones"
}

deb=$(only_file 'dotasm_*.deb')
version=$(dpkg-deb -f "$deb" Version)

echo "== $deb"
root=$scratch/root
mkdir -p "$root/var/lib/dpkg"
for dependency in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'); do
  dpkg-query -s "$dependency" >>"$root/var/lib/dpkg/status"
  echo >>"$root/var/lib/dpkg/status"
done
# dpkg logs into the scratch root, not the system's log; anyone but root
# may install there. It wants the system's programs (ldconfig) on PATH,
# which a user's PATH may lack.
dpkg_here=(env PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --root="$root" --log="$scratch/dpkg.log")
[ "$(id -u)" -eq 0 ] || dpkg_here+=(--force-not-root)
strangers=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --numeric-owner | awk '$2 != "0/0"')
[ -z "$strangers" ] || fail "files of the .deb not owned by root: $strangers"
"${dpkg_here[@]}" -i "$deb"
expect_files "$root/usr" "the .deb" <<'LIST'
bin/dotasm
bin/dotfont
share/doc/dotasm/changelog.gz
share/doc/dotasm/copyright
share/doc/dotasm/examples/ascii_kana8x8.txt
share/locale/ja/LC_MESSAGES/dotfont.mo
share/man/ja/man1/dotfont.1.gz
share/man/man1/dotasm.1.gz
share/man/man1/dotfont.1.gz
LIST
# Each library that the programs name is of a package the .deb depends on.
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g') "
for program in "$root"/usr/bin/*; do
  for name in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    ldd "$program" | awk -v name="$name" '$1 == name && $2 == "=>" { print $3 }'
  done
done | sort -u >"$scratch/libraries"
[ -s "$scratch/libraries" ] || fail "no library found that the programs load"
for library in $(cat "$scratch/libraries"); do
  owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "/usr$library" 2>/dev/null || dpkg -S "${library#/usr}")
  owner=${owner%%:*}
  [[ $depends == *" $owner "* ]] || fail "the programs load $library of $owner, which the .deb does not depend on"
done
zcat "$root/usr/share/man/man1/dotasm.1.gz" | cmp - "$source_dir/dotasm/dotasm.1" || fail "dotasm.1.gz is not the man page"
zcat "$root/usr/share/man/man1/dotfont.1.gz" | cmp - "$source_dir/dotfont/dotfont.1" || fail "dotfont.1.gz is not the man page"
zcat "$root/usr/share/man/ja/man1/dotfont.1.gz" | cmp - "$source_dir/dotfont/dotfont.ja.1" || fail "ja/man1/dotfont.1.gz is not the Japanese man page"
[ "$("$root/usr/bin/dotfont" --version)" = "dotfont $version" ] || fail "dotfont does not tell version $version"
# In Japanese where the user's locale is, the page rendered by man without
# a warning and the program's help from its catalogue; in English elsewhere.
mkdir "$scratch/locales"
localedef -i ja_JP -f UTF-8 "$scratch/locales/ja_JP.UTF-8"
japanese=(env LOCPATH="$scratch/locales" LC_ALL=ja_JP.UTF-8 MANPATH="$root/usr/share/man" MANWIDTH=80)
"${japanese[@]}" man --warnings -L ja dotfont 2>"$scratch/man-warnings" >"$scratch/man-ja" || fail "man -L ja dotfont fails"
[ ! -s "$scratch/man-warnings" ] || fail "man -L ja dotfont warns: $(cat "$scratch/man-warnings")"
grep -q '^名前$' "$scratch/man-ja" || fail "man -L ja dotfont does not show the Japanese page"
"${japanese[@]}" "$root/usr/bin/dotfont" --help | grep -q '^使い方: dotfont サブコマンド' || fail "the installed dotfont's help is not in Japanese under ja_JP.UTF-8"
env -u LANGUAGE -u LC_MESSAGES LC_ALL=C "$root/usr/bin/dotfont" --help | grep -q '^Usage: dotfont SUBCOMMAND' || fail "the installed dotfont's help is not in English under C"
zcat "$root/usr/share/doc/dotasm/changelog.gz" | head -n 1 | grep -q "^dotasm ($version) " ||
  fail "the changelog's last entry is not version $version"
"$source_dir/tests/compare_builds.sh" "$reference/dotasm" "$root/usr/bin/dotasm" "$reference/bench/generate_font" \
  "$root/usr/share/doc/dotasm/examples/ascii_kana8x8.txt"
"$source_dir/tests/compare_dotfont_builds.sh" "$reference/dotfont/dotfont" "$root/usr/bin/dotfont" \
  "$reference/bench/generate_font" "$root/usr/share/doc/dotasm/examples/ascii_kana8x8.txt"
lintian --fail-on error,warning "$deb"
"${dpkg_here[@]}" -r dotasm
[ -z "$(find "$root/usr" -mindepth 1 2>/dev/null)" ] || fail "removing the package left files behind"

zip=$(only_file "dotasm-$version-win64.zip")
echo "== $zip"
unzip -q "$zip" -d "$scratch/zip"
folder=$scratch/zip/dotasm-$version-win64
[ -d "$folder" ] || fail "the zip has no folder dotasm-$version-win64"
expect_files "$scratch/zip" "the zip" <<LIST
dotasm-$version-win64/LICENSE.txt
dotasm-$version-win64/README.txt
$([ -f "$source_dir/docs/ascii_kana8x8.png" ] && echo "dotasm-$version-win64/ascii_kana8x8.png")
dotasm-$version-win64/ascii_kana8x8.txt
dotasm-$version-win64/dotasm.exe
dotasm-$version-win64/dotfont.exe
LIST
cmp "$folder/LICENSE.txt" "$source_dir/LICENSE"
cmp "$folder/ascii_kana8x8.txt" "$source_dir/examples/ascii_kana8x8.txt"
if [ -f "$source_dir/docs/ascii_kana8x8.png" ]; then
  cmp "$folder/ascii_kana8x8.png" "$source_dir/docs/ascii_kana8x8.png"
fi
for program in "$folder"/*.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print toupper($3) }')
  for dll in $dlls; do
    case $dll in
      # The editor's sockets and random source come with Windows too.
      KERNEL32.DLL | MSVCRT.DLL | SHELL32.DLL | USER32.DLL | ADVAPI32.DLL | WS2_32.DLL | BCRYPT.DLL) ;;
      *) fail "$(basename "$program") needs $dll, which Windows does not have" ;;
    esac
  done
done

# Wine, with a prefix of its own unless one is given, made (or brought up
# to date) before any run whose output is compared: the run that makes it
# reports so.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$scratch/wineprefix}
wineboot -i
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Wine turns file names into Unix bytes in the locale's character set, and
# takes its code pages from the locale: in a ja_JP.UTF-8 of the test's own,
# as cmake/wine-run.in runs the build's, a Japanese name reaches the
# program and its text is in code page 932.
# The characters alone, as there: the caller's LC_ALL names the language.
printf '#!/bin/sh\n[ -z "${LC_ALL-}" ] || { LC_MESSAGES=$LC_ALL; export LC_MESSAGES; unset LC_ALL; }\nLOCPATH=%q LC_CTYPE=ja_JP.UTF-8 exec wine "$@"\n' "$scratch/locales" >"$scratch/wine-run"
chmod +x "$scratch/wine-run"
for program in dotasm dotfont; do
  printf '#!/bin/sh\nexec %q %q "$@"\n' "$scratch/wine-run" "$folder/$program.exe" >"$scratch/$program-zip"
  chmod +x "$scratch/$program-zip"
done
"$source_dir/tests/compare_builds.sh" "$reference/dotasm" "$scratch/dotasm-zip" "$reference/bench/generate_font" \
  "$folder/ascii_kana8x8.txt"
"$source_dir/tests/compare_dotfont_builds.sh" "$reference/dotfont/dotfont" "$scratch/dotfont-zip" \
  "$reference/bench/generate_font" "$folder/ascii_kana8x8.txt" crlf
"$source_dir/tests/windows_readme_test.sh" "$folder" "$scratch/wine-run"
echo "both packages work"
