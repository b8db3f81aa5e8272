// SPDX-License-Identifier: MIT
// dotfont's texts in the user's language: _() gives a text's translation,
// N_() marks a text for the catalogue where it is written (in a table, say)
// and leaves it to be translated where it is used. English is the
// fallback. Translations come in Shift-JIS (code page 932), the encoding
// of every text dotfont writes, which the text output converts into the
// locale's character set. xgettext (po/extract_messages.sh) collects the
// texts of these marks into po/dotfont.pot.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Chooses the language from the user's locale and finds the catalogue,
// before any text is written.
void start_translation();

// The translation of `text`, a literal or another text of static storage
// that stays as it is: each is looked up in the catalogue once and then
// remembered by its address, until the language is chosen again.
const char *translated(const char *text);

// The form of a text about `count` things that the language takes for
// that count, remembered alike for each count.
const char *translated_plural(const char *singular, const char *plural, unsigned long count);

// A text with its arguments, as a translation may order them: each "%s"
// replaced by the next argument, "%N$s" by the Nth, "%%" by "%"; the
// arguments are put in as they are, never read as directives. The texts
// are printf's (msgfmt --check-format holds a translation's directives to
// its original's), with strings alone for arguments.
std::string format_text(std::string_view format, std::initializer_list<std::string_view> arguments);
// The same into `text`, in place of what it held and in its room: a
// message made in every glyph, into a string used again, allocates
// nothing. No argument may lie in `text`.
void format_text_into(std::string &text, std::string_view format, std::initializer_list<std::string_view> arguments);

// A format read once into its pieces, for a message made in every glyph:
// the runs of its text between directives, and its directives, each with
// the index of the argument it names (-1 for a run; "%%" is a run of its
// first '%'). A format of more pieces than are held is read again at each
// use.
struct format_piece {
    std::uint16_t start, size; // in the format
    std::int8_t argument;
};
struct read_format {
    std::string_view text;
    std::array<format_piece, 12> pieces{};
    std::uint8_t count = 0;
    bool whole = false; // every piece held
};
read_format read_pieces(const char *format);

// The translation of a text, read into its pieces once and remembered
// with it: as format_text_into(text, translated(...), arguments).
read_format translated_format(const char *text);
read_format translated_plural_format(const char *singular, const char *plural, unsigned long count);
void format_read_into(std::string &text, const read_format &format, std::initializer_list<std::string_view> arguments);

// A count with the words it goes with: "%s line" or "%s lines", in the
// form that the language takes for `count`, the count put in.
std::string format_count(const char *singular, const char *plural, long count);
void format_count_into(std::string &text, const char *singular, const char *plural, long count);

#define _(text) translated(text)
#define N_(text) text
