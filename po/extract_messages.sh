#!/bin/sh
# SPDX-License-Identifier: MIT
# Collects the texts that dotfont's sources mark for translation (_, N_,
# translated_plural, format_count, format_count_into:
# dotfont/text/translation.h) into a catalogue template, those given to
# format_text, format_text_into, format_count and format_count_into marked
# as printf's, whose directives msgfmt checks in a translation.
# Usage: extract_messages.sh XGETTEXT SOURCE_DIR OUTPUT VERSION
set -eu
xgettext=$1
output=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
files=$(mktemp)
trap 'rm -f "$files"' EXIT
cd "$2"
find dotfont -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$files"
"$xgettext" --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --keyword=translated_plural:1,2 \
  --keyword=translated_format --keyword=translated_plural_format:1,2 --flag=translated_format:1:c-format \
  --flag=translated_plural_format:1:c-format --flag=translated_plural_format:2:c-format \
  --keyword=format_count:1,2 --keyword=format_count_into:2,3 --flag=format_text:1:c-format \
  --flag=format_text_into:2:c-format --flag=format_count:1:c-format --flag=format_count:2:c-format \
  --flag=format_count_into:2:c-format --flag=format_count_into:3:c-format --flag=_:1:pass-c-format --flag=N_:1:pass-c-format \
  --add-comments=TRANSLATORS: --copyright-holder="The dotasm developers" --sort-by-file --package-name=dotfont --package-version="$4" \
  --msgid-bugs-address=dotasm@example.org --files-from="$files" --output="$output"
