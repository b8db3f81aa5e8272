// SPDX-License-Identifier: MIT
// Translation on Windows, which has no gettext: the compiled catalogue of
// the user's language, built into the program, read as the C library's
// gettext reads it. The language is the one LANGUAGE, LC_ALL, LC_MESSAGES
// or LANG names, as on POSIX systems, else the user's own Windows display
// language.
#include "text/catalogue_lookup.h"
#include "text/translation.h"

#include "text/built_in_catalogues.h"
#include "text_conversion_windows.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A catalogue's texts, sorted by their originals as msgfmt writes them,
// the translations already in Shift-JIS.
struct catalogue {
    std::vector<std::string_view> originals;
    std::vector<std::string> translations;
};

catalogue chosen;

constexpr std::uint32_t mo_magic = 0x950412de;

// A little-endian 32-bit word of the catalogue at `at`; false past its end.
bool read_word(std::string_view mo, std::size_t at, std::uint32_t &word)
{
    if (at > mo.size() || mo.size() - at < 4)
        return false;
    word = 0;
    for (std::size_t i = 4; i-- > 0;)
        word = word << 8 | static_cast<unsigned char>(mo[at + i]);
    return true;
}

// The string of entry `index` of the table at `table`: its length and
// offset, checked against the catalogue's size.
bool read_entry(std::string_view mo, std::uint32_t table, std::uint32_t index, std::string_view &text)
{
    std::uint32_t length = 0, offset = 0;
    std::size_t at = table + std::size_t{8} * index;
    if (!read_word(mo, at, length) || !read_word(mo, at + 4, offset) || offset > mo.size() ||
        mo.size() - offset < length)
        return false;
    text = mo.substr(offset, length);
    return true;
}

// A translation in Shift-JIS; of a plural text's forms the first, the one
// form of the languages built in.
std::string shift_jis_translation(std::string_view utf8)
{
    return shift_jis_of(utf16_of_utf8(utf8.substr(0, utf8.find('\0'))));
}

// The catalogue's texts, or none where its bytes are not a catalogue.
catalogue read_catalogue(std::string_view mo)
{
    std::uint32_t magic = 0, count = 0, originals = 0, translations = 0;
    if (!read_word(mo, 0, magic) || magic != mo_magic || !read_word(mo, 8, count) || !read_word(mo, 12, originals) ||
        !read_word(mo, 16, translations))
        return {};
    catalogue read;
    for (std::uint32_t i = 0; i < count; i++) {
        std::string_view original, translation;
        if (!read_entry(mo, originals, i, original) || !read_entry(mo, translations, i, translation))
            return {};
        read.originals.push_back(original);
        read.translations.push_back(shift_jis_translation(translation));
    }
    return read;
}

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The language a locale's name begins with: "ja" of "ja_JP.UTF-8".
std::string_view language_of(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The user's locale as the C library takes it; else the display language.
std::string user_locale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string_view value = environment(variable); !value.empty())
            return std::string(value);
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja" : "en";
}

// The built-in catalogue of the first language that LANGUAGE lists (a
// list of languages the user reads, separated by ':') or else of the
// locale's; none for English, and none under the C locale, whose texts
// are English (LANGUAGE aside, as with GNU gettext).
const built_in_catalogue *catalogue_for_user()
{
    std::string locale = user_locale();
    if (locale == "C" || locale == "POSIX")
        return nullptr;
    std::string_view languages = environment("LANGUAGE");
    if (languages.empty())
        languages = locale;
    for (std::size_t at = 0; at <= languages.size();) {
        std::size_t end = std::min(languages.find(':', at), languages.size());
        std::string_view language = language_of(languages.substr(at, end - at));
        if (language == "en")
            return nullptr;
        for (const built_in_catalogue &built_in : built_in_catalogues())
            if (built_in.language == language)
                return &built_in;
        at = end + 1;
    }
    return nullptr;
}

// The translation of `original`, or nullptr where the catalogue has none.
const char *lookup(std::string_view original)
{
    auto found = std::lower_bound(chosen.originals.begin(), chosen.originals.end(), original);
    if (found == chosen.originals.end() || *found != original)
        return nullptr;
    const std::string &translation = chosen.translations[static_cast<std::size_t>(found - chosen.originals.begin())];
    return translation.empty() ? nullptr : translation.c_str();
}

} // namespace

void start_translation()
{
    if (const built_in_catalogue *built_in = catalogue_for_user())
        chosen = read_catalogue(built_in->mo);
    forget_translations();
}

const char *catalogue_text(const char *text)
{
    const char *translation = lookup(text);
    return translation ? translation : text;
}

const char *catalogue_plural(const char *singular, const char *plural, unsigned long count)
{
    const char *translation = lookup(std::string(singular) + '\0' + plural);
    return translation ? translation : count == 1 ? singular : plural;
}
