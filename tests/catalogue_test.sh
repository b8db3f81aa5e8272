#!/bin/sh
# SPDX-License-Identifier: MIT
# The translations against the program as it is now: the texts extracted
# afresh from the sources (po/extract_messages.sh) merged into each
# po/LANGUAGE.po, which must then hold a translation of every text, none
# fuzzy and none of a text that the program no longer has; each
# translation's printf directives those of its original (msgfmt
# --check-format); and each translation in Shift-JIS, in which dotfont
# writes every text (msgconv to CP932).
# Usage: catalogue_test.sh SOURCE_DIR LANGUAGE...
set -eu
source_dir=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$source_dir/po/extract_messages.sh" xgettext "$source_dir" "$scratch/dotfont.pot" 0
status=0
complain() {
  echo "$language.po: $1:" >&2
  cat "$2" >&2
  status=1
}
for language; do
  po=$source_dir/po/$language.po
  msgmerge --quiet --previous --output-file="$scratch/$language.po" "$po" "$scratch/dotfont.pot"
  msgattrib --untranslated --no-obsolete "$scratch/$language.po" >"$scratch/untranslated"
  [ ! -s "$scratch/untranslated" ] || complain "texts of the program without a translation" "$scratch/untranslated"
  msgattrib --only-fuzzy --no-obsolete "$scratch/$language.po" >"$scratch/fuzzy"
  [ ! -s "$scratch/fuzzy" ] || complain "fuzzy translations, of texts that changed" "$scratch/fuzzy"
  msgattrib --only-obsolete "$scratch/$language.po" >"$scratch/obsolete"
  [ ! -s "$scratch/obsolete" ] || complain "translations of texts that the program no longer has" "$scratch/obsolete"
  msgfmt --check --check-format --output-file=/dev/null "$scratch/$language.po" 2>"$scratch/format" ||
    complain "translations whose directives differ from their originals'" "$scratch/format"
  msgconv --to-code=CP932 "$po" >/dev/null 2>"$scratch/shift_jis" ||
    complain "characters that Shift-JIS cannot hold" "$scratch/shift_jis"
done
exit $status
