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

namespace {

struct remembered {
    const char *original = nullptr; // the singular of a plural text
    unsigned long count = 0;        // for a plural text; 0 for any other
    bool plural = false;
    const char *translation = nullptr;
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

const char *translated(const char *text)
{
    remembered &slot = slot_of(text, 0);
    if (slot.original != text || slot.plural)
        slot = {text, 0, false, catalogue_text(text)};
    return slot.translation;
}

const char *translated_plural(const char *singular, const char *plural, unsigned long count)
{
    remembered &slot = slot_of(singular, count);
    if (slot.original != singular || !slot.plural || slot.count != count)
        slot = {singular, count, true, catalogue_plural(singular, plural, count)};
    return slot.translation;
}
