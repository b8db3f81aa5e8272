// SPDX-License-Identifier: MIT
// What dotfont edit holds while it runs: the font being drawn, its undo
// history, and what the file on disk held when it was loaded or last
// saved, so that a save never overwrites a change made elsewhere.
#pragma once

#include "check/diagnostics.h"
#include "edit/font_document.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

// A diagnostic as the page shows it: where in the file, and the glyph and
// row it points at (-1 for none).
struct shown_diagnostic {
    diagnostic found;
    std::size_t offset = 0;
    long glyph = -1, row = -1;
};

// What the page was last sent, so that an answer carries only what changed
// since: the glyphs, whether check warns about each, and the diagnostics.
struct sent_state {
    long version = -1; // none sent yet
    std::vector<source_glyph> glyphs;
    std::vector<bool> warned;
    std::vector<shown_diagnostic> diagnostics;
};

struct edit_session {
    std::string path; // the one file this session edits
    font_document document;
    bool on_disk = false;   // whether the file existed when last read or saved
    std::string disk_bytes; // what it held then
    std::vector<std::string> undo, redo; // earlier and undone bytes of the document
    std::size_t history_bytes = 0;
    long version = 0; // counts the changes, so that a save names what it saves
    sent_state sent;
};

// Starts on `path` with `bytes` (the file's, or a new font's), which the
// disk holds when `on_disk`.
void start_session(edit_session &session, std::string path, std::string bytes, bool on_disk);

// Reads the file at `path`: false, with the reason in `error`, when it
// cannot be read; `exists` false for no file there.
bool read_font_file(const std::string &path, bool &exists, std::string &bytes, std::string &error);

// The edits: false for a glyph or a code out of range.
enum class edit_kind { set_rows, add, remove, set_code, undo, redo };

struct edit_operation {
    edit_kind kind = edit_kind::set_rows;
    std::size_t glyph = 0; // for add, set to the new glyph's position
    int code = 0;
    glyph_rows rows{};
};

bool apply_edit(edit_session &session, edit_operation &operation);

enum class save_result { saved, conflict, failed };

// Writes the font through dotfont's output policy unless the file changed
// on disk since it was read or saved: then it is left as it is. The reason
// of a failure, or the conflict, in `message`.
save_result save_session(edit_session &session, std::string &message);

// Reads the file again, dropping the edits and their history.
bool reload_session(edit_session &session, std::string &error);

// The state that the page shows: whether there is anything unsaved, to
// undo or to redo, the glyphs with their rows, lines and whether check
// warns about them ("glyphs"), and check's diagnostics with the glyph and
// row they point at ("diagnostics"). Unless `whole` is asked for, or the
// glyphs' codes or lines changed, it holds only what changed since the
// state last given ("since" its version): the glyphs that did, each with
// its "position" ("changed"), and the diagnostics only if they changed. On
// a large font the whole state is megabytes of JSON at every dot.
nlohmann::json session_state(edit_session &session, bool whole);

// The glyph for each character of UTF-8 text, as the device sets it; -1
// for a character that the font has no glyph for.
nlohmann::json preview_glyphs(const edit_session &session, std::string_view utf8);
