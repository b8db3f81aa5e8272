#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the half-width katakana and signs 0xA1 to 0xDF of the sample font.

    /usr/bin/python3 tools/make_kana_glyphs.py examples/ascii_kana8x8.txt

Reads the 8-pixel bitmap strike (EBLC/EBDT tables) of
/usr/share/fonts/truetype/misaki/misaki_gothic.ttf, Debian's fonts-misaki
(apt-get install python3-fonttools fonts-misaki). The font's own half-width
forms are 4 pixels wide, so each code takes the 8x8 bitmap of its full-width
form instead (ｱ from ア, ｰ from ー, ﾞ from ゛). The glyphs replace everything
from the ":A1" header on, or are appended before the final Ctrl-Z when there
is none; the ASCII glyphs before them are kept byte for byte. The glyphs in
the sample are this script's output as it is, without hand edits.
"""

import sys
import unicodedata

from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"
PPEM = 8
FIRST_CODE = 0xA1

# The full-width form of each code from 0xA1 on, in code order.
FULL_WIDTH = ("。「」、・ヲァィゥェォャュョッ"
              "ーアイウエオカキクケコサシスセソ"
              "タチツテトナニヌネノハヒフヘホマ"
              "ミムメモヤユヨラリルレロワン゛゜")

# Normalisation turns ﾞ and ﾟ into the combining marks; the sample wants
# the spacing ones.
SPACING_MARKS = {"\u3099": "゛", "\u309a": "゜"}

SET_DOT = "＠".encode("cp932")
CLEAR_DOT = "　".encode("cp932")
CTRL_Z = b"\x1a"
CRLF = b"\r\n"


def full_width_form(code):
    half = bytes([code]).decode("cp932")
    full = unicodedata.normalize("NFKC", half)
    return SPACING_MARKS.get(full, full)


def check_mapping():
    derived = "".join(full_width_form(FIRST_CODE + i) for i in range(len(FULL_WIDTH)))
    if derived != FULL_WIDTH or FIRST_CODE + len(FULL_WIDTH) != 0xE0:
        sys.exit("the full-width table does not match JIS X 0201")


def strike_at(font, ppem):
    for index, strike in enumerate(font["EBLC"].strikes):
        if strike.bitmapSizeTable.ppemY == ppem:
            return strike, font["EBDT"].strikeData[index]
    sys.exit(f"no {ppem}-pixel strike in {FONT}")


def metrics_by_glyph(strike):
    """Glyph metrics kept in the index (image formats 5 and 8 carry none)."""
    metrics = {}
    for subtable in strike.indexSubTables:
        if hasattr(subtable, "metrics"):
            for name in subtable.names:
                metrics[name] = subtable.metrics
    return metrics


def bit_aligned_rows(bitmap, metrics):
    """The bitmap's rows as lists of booleans; rows follow each other bit by bit."""
    data = bitmap.imageData
    rows = []
    for y in range(metrics.height):
        row = []
        for x in range(metrics.width):
            bit = y * metrics.width + x
            row.append(bool(data[bit // 8] >> (7 - bit % 8) & 1))
        rows.append(row)
    return rows


def cell_of(char, font, strike, strike_data, index_metrics):
    """The 8x8 cell of one character, top row at the strike's ascender."""
    name = font.getBestCmap()[ord(char)]
    bitmap = strike_data[name]
    metrics = index_metrics.get(name) or bitmap.metrics
    if bitmap.getFormat() not in (2, 5):
        sys.exit(f"{char}: bitmap format {bitmap.getFormat()} is not bit-aligned")
    top = strike.bitmapSizeTable.hori.ascender - metrics.horiBearingY
    left = metrics.horiBearingX
    if top < 0 or left < 0 or top + metrics.height > 8 or left + metrics.width > 8:
        sys.exit(f"{char}: the bitmap does not fit the 8x8 cell")
    cell = [[False] * 8 for _ in range(8)]
    for y, row in enumerate(bit_aligned_rows(bitmap, metrics)):
        for x, dot in enumerate(row):
            cell[top + y][left + x] = dot
    return cell


def glyph_source(code, cell):
    lines = [b":%02X" % code]
    for number, row in enumerate(cell):
        dots = b"".join(SET_DOT if dot else CLEAR_DOT for dot in row)
        lines.append(dots + b"; %d" % number)
    return CRLF.join(lines) + CRLF


def kana_glyphs():
    font = TTFont(FONT)
    strike, strike_data = strike_at(font, PPEM)
    index_metrics = metrics_by_glyph(strike)
    return [glyph_source(FIRST_CODE + i, cell_of(char, font, strike, strike_data, index_metrics))
            for i, char in enumerate(FULL_WIDTH)]


def glyphs_before_kana(sample):
    """The sample up to its kana, ending in the blank line that separates glyphs."""
    end = sample.find(b"\n:%02X\r\n" % FIRST_CODE)
    if end < 0:
        end = sample.find(CTRL_Z)
    if end < 0:
        end = len(sample)
    return sample[:end].rstrip(CRLF) + CRLF + CRLF


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_kana_glyphs.py SAMPLE_FONT")
    check_mapping()
    path = sys.argv[1]
    with open(path, "rb") as file:
        sample = file.read()
    with open(path, "wb") as file:
        file.write(glyphs_before_kana(sample) + CRLF.join(kana_glyphs()) + CTRL_Z)


if __name__ == "__main__":
    main()
