// SPDX-License-Identifier: MIT
// The page's texts, marked here for the catalogue, as the page's files
// write them.
#include "edit/page_texts.h"

#include "check/diagnostic_json.h"
#include "text/translation.h"

namespace {

// Builds the JSON object that maps each English string in the table to its translation. N_ only
// marks a string and leaves it in English, so the lookup waits until page_texts() runs. The
// strings are the keys, so "Not saved:" and "not saved:" are two separate entries.
constexpr const char *texts[] = {
    N_("File"),
    N_("Save"),
    N_("Undo"),
    N_("Redo"),
    N_("Quit"),
    N_("Reload from disk"),
    N_("Keep editing"),
    N_("Glyphs"),
    N_("Glyphs in file order"),
    N_("Chosen glyph"),
    N_("Glyph"),
    N_("Dots of the chosen glyph"),
    N_("Glyph commands"),
    N_("Clear"),
    N_("Invert"),
    N_("Shift up"),
    N_("Shift down"),
    N_("Shift left"),
    N_("Shift right"),
    N_("Flip"),
    N_("Copy"),
    N_("Paste"),
    N_("Delete"),
    N_("Code"),
    N_("Add glyph"),
    N_("Set code"),
    N_("Preview"),
    N_("The text set in the font"),
    N_("Nothing to report."),
    N_("Quit without saving the changes?"),
    N_("Not saved:"),
    N_("not saved:"),
    N_("the editor does not answer:"),
    N_("a code is one or two hexadecimal digits"),
    N_("lines"),
    N_("line"),
    N_("(none)"),
};

} // namespace

nlohmann::json page_texts()
{
    // Starting from object() keeps the result {} rather than null if the list were empty.
    nlohmann::json table = nlohmann::json::object();
    // The keys are ASCII, so only the translation needs converting.
    for (const char *text : texts)
        table[text] = json_utf8_of(translated(text));
    return table;
}
