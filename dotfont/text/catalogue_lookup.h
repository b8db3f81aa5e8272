// SPDX-License-Identifier: MIT
// What each system's catalogue gives (gettext's, or the one built into the
// program on Windows), behind the remembered translations of
// translation.h: a font with a fault in every glyph asks for the same few
// texts in every glyph, and a catalogue's lookup costs far more than the
// text it gives.
#pragma once

// The translation of `text`, or `text` itself.
const char *catalogue_text(const char *text);

// The form of a text about `count` things that the language takes for it.
const char *catalogue_plural(const char *singular, const char *plural, unsigned long count);

// What was remembered is forgotten: for start_translation, after the
// language is chosen (again).
void forget_translations();
