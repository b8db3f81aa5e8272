#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs two builds of dotfont on the same command lines, each in a fresh
# directory holding the same fonts, and compares their exit statuses,
# standard output, standard error and every file left (the PNG sheets among
# them), byte for byte: the sample font, generated fonts, fonts with faults
# that the check reports, fonts to import (real ones from Debian's
# packages, drawn ones in other encodings), and wrong command lines.
# With crlf, OTHER_BINARY is a Windows build, whose text ends its lines
# with CR LF: its text is compared as LF text, the files it writes to
# standard output byte for byte.
# Usage: compare_dotfont_builds.sh REFERENCE_BINARY OTHER_BINARY GENERATE_FONT SAMPLE [crlf]
set -euo pipefail
reference=$1 other=$2 generate_font=$3 sample=$4 line_ends=${5:-lf}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fonts=$scratch/fonts
mkdir -p "$fonts"
cp "$sample" "$fonts/sample.txt"
"$generate_font" 1 >"$fonts/generated1.txt"
iconv -f CP932 -t UTF-8 "$sample" >"$fonts/utf8.txt"
# A space before the first row of ':41': each of its dots straddles two cells.
sed '/^:41/{n;s/^/ /}' "$sample" >"$fonts/shifted.txt"
# A name outside every ANSI code page but Japan's, which Windows passes
# on only in the wide command line.
cp "$sample" "$fonts/フォント.txt"
# The first glyph's last row gone: the next header drops it.
sed '9d' "$sample" >"$fonts/short_glyph.txt"
# Drawn fonts as other systems write them, for import: UTF-16 with its
# byte-order mark, a byte that is neither UTF-8 nor Shift-JIS, UTF-16 cut
# in the middle of a character, and UTF-16 with a lone surrogate.
{ printf '\xFF\xFE'; iconv -f CP932 -t UTF-16LE "$sample"; } >"$fonts/utf16.txt"
{ head -c 100 "$sample"; printf '\xFF'; tail -c +101 "$sample"; } >"$fonts/bad_byte.txt"
head -c 301 "$fonts/utf16.txt" >"$fonts/cut_utf16.txt"
printf '\xFF\xFE:\x0041\x00\r\x00\n\x00\x00\xD8@\x00' >"$fonts/lone_surrogate.txt"
# The sample twice, the first without its Ctrl-Z: every code a second time.
{ tr -d '\032' <"$sample"; cat "$sample"; } >"$fonts/twice.txt"
# Bytes that are no font, read as an 8x8 ROM dump of 256 glyphs.
head -c 2048 "$sample" >"$fonts/raw.bin"
# Real fonts from Debian's packages, each read through another of the readers.
for font in /usr/share/consolefonts/Lat15-VGA8.psf.gz /usr/share/fonts/X11/misc/5x8-ISO8859-1.pcf.gz \
  /usr/share/fonts/truetype/misaki/misaki_gothic.ttf; do
  cp "$font" "$fonts/"
done

# The same locale for both: the C locale, in which command-line text is
# taken as UTF-8 and dotfont's text stays Shift-JIS, as a Windows build
# writes it redirected (the stand-in under Wine runs in C.UTF-8, its own).
export LC_ALL=C
unset COLUMNS

# One command line a case: NAME ARG...
cases=$(cat <<'CASES'
check-sample check sample.txt
check-generated check generated1.txt
check-utf8 check utf8.txt
check-shifted check shifted.txt
check-short-glyph check short_glyph.txt
check-several check sample.txt shifted.txt short_glyph.txt
check-missing check missing.txt
list-sample list sample.txt
list-generated list generated1.txt
list-short-glyph list short_glyph.txt
list-japanese-name list フォント.txt
sheet-japanese-name sheet フォント.txt -o シート.png
show-sample show sample.txt
show-wide show --style=wide sample.txt 41 A1-DF
show-blocks show --style=blocks sample.txt 30-39
show-text show --text=ﾄﾞｯﾄ_AB sample.txt
show-missing-code show sample.txt 80
sheet-sample sheet sample.txt -o sheet.png
sheet-generated sheet --scale=1 generated1.txt -o sheet.png
sheet-faulty sheet short_glyph.txt --text=ﾄﾞｯﾄ_AB¥ -o sheet.png
sheet-to-standard-output sheet sample.txt -o -
sheet-bad-scale sheet --scale=0 sample.txt -o sheet.png
import-psf import Lat15-VGA8.psf.gz -o font.txt
import-pcf import --all 5x8-ISO8859-1.pcf.gz -o font.txt
import-misaki import --kana=full misaki_gothic.ttf -o font.txt
import-utf8 import utf8.txt -o font.txt
import-utf16 import utf16.txt -o font.txt
import-bad-byte import bad_byte.txt -o font.txt
import-cut-utf16 import cut_utf16.txt -o font.txt
import-lone-surrogate import lone_surrogate.txt -o font.txt
import-to-standard-output import --codes=41-5A Lat15-VGA8.psf.gz
check-twice check twice.txt
check-options check -Wno-duplicate-code -W error -Wno-error=dropped-glyph twice.txt short_glyph.txt
check-grouped-short-options check -qWerror twice.txt
check-werror check --werror -Werror=short-row short_glyph.txt
check-json check --format=json short_glyph.txt
export-c export -f c --name=ank --range=20-7E --fill=FF sample.txt
export-gas export --format gas --section=.data --bit-order=msb --layout=columns --invert -o font.s sample.txt
export-bin-to-standard-output export -fbin sample.txt
export-twice export --format=bdf twice.txt
export-psf export -f psf -o font.psf short_glyph.txt
import-raw import --format=raw --bit-order=lsb --invert raw.bin -o font.txt
import-several import --codes=20-7E,A1-DF --missing=skip --offset=0,1 --crop Lat15-VGA8.psf.gz sample.txt -o font.txt
new-font new --codes=41-43 new.txt
new-existing new sample.txt
diff-fonts diff --style=wide sample.txt shifted.txt
diff-same diff sample.txt twice.txt
help --help
check-help check --help
list-help list --help
show-help show --help
sheet-help sheet --help
import-help import --help
export-help export --help
new-help new --help
diff-help diff --help
edit-help edit --help
help-subcommand help export
version --version
no-subcommand
unknown-subcommand draw sample.txt
unknown-option check --frobnicate sample.txt
unknown-short-option sheet -x sample.txt -o sheet.png
option-takes-no-value check --quiet=yes sample.txt
long-option-needs-value export sample.txt --format
short-option-needs-value sheet sample.txt -o
no-diagnostic-named check -Wno-such sample.txt
bad-check-format check --format=xml sample.txt
no-font-source check
options-ended list -- -
list-two list sample.txt shifted.txt
show-bad-code show sample.txt 4G
show-bad-style show --style=round sample.txt
show-code-and-text show --text=AB sample.txt 41
show-no-font show --style=ascii
sheet-no-output sheet sample.txt
sheet-two-fonts sheet sample.txt shifted.txt -o sheet.png
export-no-format export sample.txt
export-unknown-format export -f rom sample.txt
export-bad-name export -f c --name=9x sample.txt
export-bad-range export -f c --range=20-7G sample.txt
export-bad-fill export -f c --fill=F sample.txt
export-layout-for-bdf export -f bdf --invert sample.txt
export-bad-bit-order export -f c --bit-order=lsb --bit-order=middle sample.txt
import-no-source import -o font.txt
import-unknown-format import --format=woff sample.txt
import-bad-codes import --codes=20-7E, sample.txt
import-bad-offset import --offset=64,0 sample.txt
import-bad-kana import --kana=quarter sample.txt
import-bad-missing import --missing=zero sample.txt
import-layout-not-raw import --layout=columns sample.txt
new-bad-codes new --codes=XY new.txt
new-no-font new
diff-one-font diff sample.txt
diff-bad-style diff --style=round sample.txt shifted.txt
edit-no-font edit --no-open
edit-two-fonts edit sample.txt shifted.txt
edit-standard-input edit -
edit-bad-port edit --port=65536 sample.txt
edit-from-existing edit --from=sample.txt --no-open sample.txt
CASES
)

# Every font source of the repository, the samples and the fuzz seeds,
# through each subcommand that reads a drawn source. Between builds for
# one system only: a Windows build shows a seed's UTF-8 and stray bytes
# in its code page.
if [ "$line_ends" = lf ]; then
  repository=$(cd "$(dirname "$0")/.." && pwd)
  n=0
  for font in "$repository"/examples/*.txt "$repository"/fuzz/seeds/*; do
    n=$((n + 1))
    cp "$font" "$fonts/source$n.txt"
    c=0
    for command in check "check --format=json" "check -q -Wno-duplicate-code" list show "show --style=wide" \
      "show --text=AB" "sheet -o sheet.png" "export -f c" "export -f bdf" "import -o font.txt" \
      "diff sample.txt"; do
      c=$((c + 1))
      cases+=$'\n'"source$n-$c-${command%% *} $command source$n.txt"
    done
  done
fi

# What a build may be made without: the aarch64 cross build has neither
# the editor nor check's JSON. A case of what either build lacks is left
# out, and said.
has_edit() { "$1" edit --help >/dev/null 2>&1; }
has_json() { "$1" check --format=json - </dev/null >/dev/null 2>&1; }
lacks_edit=false lacks_json=false
if has_edit "$reference" && ! has_edit "$other"; then lacks_edit=true; fi
if has_json "$reference" && ! has_json "$other"; then lacks_json=true; fi
if $lacks_edit || $lacks_json; then
  echo "left out, as $other is made without them:$($lacks_edit && echo ' edit')$($lacks_json && echo ' json')"
fi

while read -r name args; do
  if $lacks_edit && [[ $name == edit-* ]]; then continue; fi
  if $lacks_json && [[ " $args " == *" --format=json "* ]]; then continue; fi
  for build in reference other; do
    binary=$reference
    [ "$build" = other ] && binary=$other
    dir=$scratch/$name-$build
    cp -r "$fonts" "$dir"
    status=0
    # shellcheck disable=SC2086 # the arguments of a case are words
    (cd "$dir" && "$binary" $args >"$scratch/$name-$build.out" 2>"$scratch/$name-$build.err" </dev/null) ||
      status=$?
    echo "$status" >"$scratch/$name-$build.status"
  done
  parts="status out err"
  if [ "$line_ends" = crlf ]; then
    [[ $name == *-to-standard-output ]] || sed -i 's/\r$//' "$scratch/$name-other.out"
    sed -i 's/\r$//' "$scratch/$name-other.err"
    # Its text is in the code page, 932 under the tests' Wine: a UTF-8 line
    # quoted as Shift-JIS holds bytes that are no character, and the code
    # page has neither block elements nor U+00A5; the Windows build shows
    # them as "?".
    case $name in check-utf8 | show-blocks | sheet-faulty) parts=status ;; esac
  fi
  for part in $parts; do
    cmp "$scratch/$name-reference.$part" "$scratch/$name-other.$part" || { echo "$name: $part differs"; exit 1; }
  done
  diff -r "$scratch/$name-reference" "$scratch/$name-other" || { echo "$name: files differ"; exit 1; }
done <<<"$cases"
echo "both builds of dotfont agree"
