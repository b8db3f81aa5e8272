// SPDX-License-Identifier: MIT
// Translations remembered by the address of their original, a text of
// static storage (translation.h), in each thread's own table: the editor
// checks fonts on the threads of its server. A text whose slot another
// holds is looked up again and takes the slot.
#include "text/catalogue_lookup.h"
#include "text/translation.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

struct remembered {
    const char *original = nullptr; // the singular of a plural text
    unsigned long count = 0;        // for a plural text; 0 for any other
    bool plural = false;
    const char *translation = nullptr;
    std::optional<read_format> pieces; // of the translation, once asked for
};

// Many more slots than dotfont has texts, so that two seldom share one.
constexpr std::size_t slots = 512;

struct remembered_texts {
    unsigned language = 0; // the language_choice that the slots were filled under
    std::array<remembered, slots> texts;
};

// Counts the choices of a language; 0 is none yet.
std::atomic<unsigned> language_choice{1};
thread_local remembered_texts remembered_here;

remembered &slot_of(const char *original, unsigned long count)
{
    unsigned language = language_choice.load(std::memory_order_acquire);
    if (remembered_here.language != language) {
        remembered_here.texts.fill({});
        remembered_here.language = language;
    }
    // A literal's address is aligned to nothing in particular: its low bits
    // count, the count's too.
    auto key = reinterpret_cast<std::uintptr_t>(original) ^ (count * 0x9E3779B97F4A7C15u);
    return remembered_here.texts[(key ^ key >> 9) % slots];
}

} // namespace

void forget_translations()
{
    language_choice.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

remembered &translated_slot(const char *text)
{
    remembered &slot = slot_of(text, 0);
    if (slot.original != text || slot.plural)
        slot = {text, 0, false, catalogue_text(text), {}};
    return slot;
}

remembered &translated_plural_slot(const char *singular, const char *plural, unsigned long count)
{
    remembered &slot = slot_of(singular, count);
    if (slot.original != singular || !slot.plural || slot.count != count)
        slot = {singular, count, true, catalogue_plural(singular, plural, count), {}};
    return slot;
}

// A copy: the slot may be taken by the next text looked up, even while
// the arguments of this one are made.
read_format pieces_of(remembered &slot)
{
    if (!slot.pieces)
        slot.pieces = read_pieces(slot.translation);
    return *slot.pieces;
}

} // namespace

const char *translated(const char *text)
{
    return translated_slot(text).translation;
}

const char *translated_plural(const char *singular, const char *plural, unsigned long count)
{
    return translated_plural_slot(singular, plural, count).translation;
}

read_format translated_format(const char *text)
{
    return pieces_of(translated_slot(text));
}

read_format translated_plural_format(const char *singular, const char *plural, unsigned long count)
{
    return pieces_of(translated_plural_slot(singular, plural, count));
}
