#!/bin/sh
# SPDX-License-Identifier: MIT
# Collects the texts that dotfont's sources mark for translation (_, N_,
# translated_plural: dotfont/text/translation.h) into a catalogue template.
# Usage: extract_messages.sh XGETTEXT SOURCE_DIR OUTPUT VERSION
set -eu
xgettext=$1
output=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
files=$(mktemp)
trap 'rm -f "$files"' EXIT
cd "$2"
find dotfont -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$files"
"$xgettext" --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --keyword=translated_plural:1,2 \
  --add-comments=TRANSLATORS: --copyright-holder="The dotasm developers" --sort-by-file --package-name=dotfont --package-version="$4" \
  --msgid-bugs-address=dotasm@example.org --files-from="$files" --output="$output"
