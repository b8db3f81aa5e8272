#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's picture of the sample font with the built dotfont; a
# test makes it again and fails when the committed one differs.
#   docs/make_pictures.sh [DOTFONT] [DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/.."
dotfont=${1:-build/dotfont/dotfont}
directory=${2:-docs}
export LC_ALL=C.UTF-8 # the text below is UTF-8
"$dotfont" sheet examples/ascii_kana8x8.txt --text 'Hello, world! ｺﾝﾆﾁﾊ ｾｶｲ' -o "$directory/ascii_kana8x8.png"
