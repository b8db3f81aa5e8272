// SPDX-License-Identifier: MIT
// JIS X 0201 to Unicode for the ANK codes.
#include "import/ank_code_points.h"

#include <array>

namespace {

constexpr int first_kana = 0xA1, last_kana = 0xDF;
constexpr std::uint32_t first_half_width_kana = 0xFF61; // U+FF61..U+FF9F are 0xA1..0xDF in order

// The full-width form of each half-width katakana U+FF61..U+FF9F: the
// punctuation, the small kana and the long vowel mark where their full-width
// forms stand, and the sound marks as the spacing '゛' and '゜'.
constexpr std::array<char16_t, last_kana - first_kana + 1> full_width_kana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ',
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ',
    u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ',
    u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

} // namespace

std::uint32_t ank_code_point(int code, kana_form form)
{
    if (code >= 0x20 && code <= 0x7E)
        return static_cast<std::uint32_t>(code);
    if (code < first_kana || code > last_kana)
        return 0;
    if (form == kana_form::full_width)
        return full_width_kana[static_cast<std::size_t>(code - first_kana)];
    return first_half_width_kana + static_cast<std::uint32_t>(code - first_kana);
}
