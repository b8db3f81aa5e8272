// SPDX-License-Identifier: MIT
// What dotfont show and dotfont sheet tell on standard error beside their
// pictures: the glyphs left out because dotasm drops them, and the
// characters of a text that the font cannot show.
#pragma once

#include "source/font_source.h"
#include "picture/sample_text.h"
#include "output/text_output.h"

#include <string_view>

// "FILE:LINE:1: note: ':41' is not shown: dotasm drops it (5 of its 9
// lines came before the header on line 7)".
void note_dropped(text_output &err, std::string_view file, const dropped_glyph &dropped);

// "FILE: note: MESSAGE".
void note(text_output &err, std::string_view file, std::string_view message);

// "FILE: warning: MESSAGE", and the same for a character of the text that
// stands as an empty box: one without a code on the device, or whose code
// has no glyph in the font.
void warn(text_output &err, std::string_view file, std::string_view message);
void warn_missing_character(text_output &err, std::string_view file, const text_character &character);
