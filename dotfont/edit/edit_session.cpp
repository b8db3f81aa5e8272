// SPDX-License-Identifier: MIT
// The editor's font, its history and its saving.
#include "edit/edit_session.h"

#include "check/diagnostic_json.h"
#include "check/font_checks.h"
#include "source/line_index.h"
#include "output/output_file.h"
#include "platform.h"
#include "picture/sample_text.h"
#include "source/source_file.h"
#include "text/translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The undo history's bound: of the sample font, thousands of steps; of a
// font of 10,000 glyphs, some tens.
constexpr std::size_t history_limit = std::size_t{64} << 20;
// A font source that dotfont edit takes: far more than 8x8 fonts need.
constexpr std::size_t font_file_limit = std::size_t{256} << 20;

// The count of history bytes is the summed size of the texts on both stacks, so it goes to zero
// together with them.
void clear_history(edit_session &session)
{
    session.undo.clear();
    session.redo.clear();
    session.history_bytes = 0;
}

// Gives up the oldest undo steps first, from the front, until the count fits the bound. A single
// text above 64 MiB empties the stack entirely, which is why the loop also tests for that: such an
// edit is kept but cannot be undone.
void drop_oldest(edit_session &session)
{
    while (session.history_bytes > history_limit && !session.undo.empty()) {
        session.history_bytes -= session.undo.front().size();
        session.undo.erase(session.undo.begin());
    }
}

// Puts the document's bytes on `to` and the bytes from `from` in their place.
bool step(edit_session &session, std::vector<std::string> &from, std::vector<std::string> &to)
{
    // Nothing to undo or redo: the session is left as it was.
    if (from.empty())
        return false;
    // One text goes onto a stack and one comes off, so the count moves by their difference: a
    // document of 100 bytes replaced by one of 90 adds 10. The size must be read before the text
    // is moved out below.
    session.history_bytes += session.document.bytes.size();
    session.history_bytes -= from.back().size();
    to.push_back(session.document.bytes);
    document_load(session.document, std::move(from.back()));
    from.pop_back();
    return true;
}

// Undo and redo never do any work here, since apply_edit handles them before it calls this. For an
// add, `op.glyph` is an output, which the answer to the page then reports.
bool change(edit_session &session, edit_operation &op)
{
    font_document &doc = session.document;
    switch (op.kind) {
    case edit_kind::set_rows:
        return set_glyph_rows(doc, op.glyph, op.rows);
    case edit_kind::add:
        return add_blank_glyph(doc, op.code, op.glyph);
    case edit_kind::remove:
        return delete_glyph(doc, op.glyph);
    case edit_kind::set_code:
        return set_glyph_code(doc, op.glyph, op.code);
    case edit_kind::undo:
    case edit_kind::redo:
        break;
    }
    return false;
}

// The glyph whose lines hold `line`, or -1.
long glyph_holding(const std::vector<source_glyph> &glyphs, long line)
{
    // A position past the last glyph means that no glyph holds the line.
    std::size_t position = glyph_holding_line(glyphs, line);
    return position < glyphs.size() ? static_cast<long>(position) : -1;
}

long row_at(const source_glyph &glyph, long line)
{
    auto row = std::find(glyph.line.begin() + 1, glyph.line.end(), line);
    return row == glyph.line.end() ? -1 : static_cast<long>(row - glyph.line.begin() - 1);
}

} // namespace

void start_session(edit_session &session, std::string path, std::string bytes, bool on_disk)
{
    session.path = std::move(path);
    session.on_disk = on_disk;
    // Copied before `bytes` is moved into the document on the next line.
    session.disk_bytes = on_disk ? bytes : std::string();
    document_load(session.document, std::move(bytes));
    clear_history(session);
    // Counted on, not reset, so that a save naming a version from before a reload is refused as
    // stale.
    session.version++;
}

bool read_font_file(const std::string &path, bool &exists, std::string &bytes, std::string &error)
{
    bytes.clear();
    // Cleared so that an open that fails without setting errno is told apart below, where it is
    // reported as EISDIR, and not under an older error.
    errno = 0;
    int fd = platform_open_font_source(path.c_str());
    if (fd < 0) {
        exists = false;
        // A missing file is no failure: the caller gets true, `exists` false and empty bytes.
        if (errno == ENOENT)
            return true;
        error = std::strerror(errno != 0 ? errno : EISDIR);
        return false;
    }
    exists = true;
    whole_read got = read_whole(fd, bytes, font_file_limit);
    // Kept now, because closing the file may change errno.
    int read_errno = errno;
    platform_close(fd);
    if (got == whole_read::failed)
        error = std::strerror(read_errno);
    else if (got == whole_read::too_large)
        error = "larger than " + std::to_string(font_file_limit >> 20) + " MiB";
    return got == whole_read::read;
}

// An edit works on the document in place, with the text from before it kept as the undo step. Undo
// and redo swap whole texts between the stacks instead, and raise the version too, so no two
// states share a number.
bool apply_edit(edit_session &session, edit_operation &operation)
{
    if (operation.kind == edit_kind::undo || operation.kind == edit_kind::redo) {
        bool undo = operation.kind == edit_kind::undo;
        if (!step(session, undo ? session.undo : session.redo, undo ? session.redo : session.undo))
            return false;
        session.version++;
        return true;
    }
    std::string before = session.document.bytes;
    if (!change(session, operation))
        return false;
    // An edit that changes nothing, such as setting the rows a glyph already has, succeeds but
    // adds no undo step, keeps the redo stack and leaves the version alone.
    if (session.document.bytes == before)
        return true;
    session.history_bytes += before.size();
    session.undo.push_back(std::move(before));
    // A new edit ends the redo line; its sizes leave the count before the texts are dropped.
    for (const std::string &undone : session.redo)
        session.history_bytes -= undone.size();
    session.redo.clear();
    drop_oldest(session);
    session.version++;
    return true;
}

save_result save_session(edit_session &session, std::string &message)
{
    bool exists = false;
    std::string now;
    if (!read_font_file(session.path, exists, now, message))
        return save_result::failed;
    // Existence is compared as well as content, since a missing file and an empty one both read as
    // no bytes.
    if (exists != session.on_disk || now != session.disk_bytes) {
        message = session.on_disk ? (exists ? _("the file changed on disk since it was read or saved")
                                            : _("the file was removed since it was read or saved"))
                                  : _("a file of that name was made since the editor started");
        return save_result::conflict;
    }
    // The file that it read is the one it writes: no input to keep it from.
    if (!write_whole_file({session.path, output_kind::font_source, {}}, session.document.bytes, message))
        return save_result::failed;
    // Only a finished write moves the baseline for the next conflict check. The history stays, so
    // an undo after a save makes the font unsaved again.
    session.on_disk = true;
    session.disk_bytes = session.document.bytes;
    return save_result::saved;
}

bool reload_session(edit_session &session, std::string &error)
{
    bool exists = false;
    std::string bytes;
    if (!read_font_file(session.path, exists, bytes, error))
        return false;
    // With the file gone, the session starts over on a blank font that counts as not on disk, and
    // so as unsaved. A failed read returned above with the edits intact.
    start_session(session, session.path, exists ? std::move(bytes) : blank_ank_font(), exists);
    return true;
}

namespace {

std::vector<shown_diagnostic> shown_diagnostics(const edit_session &session)
{
    const font_document &doc = session.document;
    std::vector<std::size_t> line_starts = line_starts_of(doc.bytes);
    std::vector<shown_diagnostic> shown;
    for (diagnostic &d : check_font_bytes(doc.bytes, session.path)) {
        // The offset, glyph and row are worked out before the diagnostic is moved into the list.
        std::size_t offset = byte_offset_of(doc.bytes, line_starts, d.line, d.column);
        long glyph = glyph_holding(doc.glyphs, d.line);
        long row = glyph < 0 ? -1 : row_at(doc.glyphs[static_cast<std::size_t>(glyph)], d.line);
        shown.push_back({std::move(d), offset, glyph, row});
    }
    return shown;
}

// Whether the page would show `a` as it shows `b`.
bool shown_alike(const shown_diagnostic &a, const shown_diagnostic &b)
{
    return a.found.kind == b.found.kind && a.found.line == b.found.line && a.found.column == b.found.column &&
           a.found.message == b.found.message && a.offset == b.offset && a.glyph == b.glyph && a.row == b.row;
}

// Equal only with the same number of glyphs, and the same code and lines at each position, so that
// a position means the same glyph in both lists.
bool same_layout(const std::vector<source_glyph> &a, const std::vector<source_glyph> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const source_glyph &x, const source_glyph &y) { return x.code == y.code && x.line == y.line; });
}

nlohmann::json glyph_object(const source_glyph &glyph, bool warned)
{
    return {{"code", glyph.code}, {"rows", glyph.rows}, {"lines", glyph.line}, {"warned", warned}};
}

nlohmann::json diagnostics_array(const edit_session &session, const std::vector<shown_diagnostic> &diagnostics)
{
    nlohmann::json array = nlohmann::json::array();
    for (const shown_diagnostic &d : diagnostics) {
        nlohmann::json shown = diagnostic_object(session.path, d.offset, d.found, false);
        shown["glyph"] = d.glyph;
        shown["row"] = d.row;
        array.push_back(std::move(shown));
    }
    return array;
}

} // namespace

// Not a plain query: each call records what it returns as the state last sent, and the next
// partial answer is measured against that.
nlohmann::json session_state(edit_session &session, bool whole)
{
    const std::vector<source_glyph> &glyphs = session.document.glyphs;
    std::vector<shown_diagnostic> diagnostics = shown_diagnostics(session);
    // Diagnostics that point at no glyph carry -1 and must be skipped before the cast to an index.
    std::vector<bool> warned(glyphs.size(), false);
    for (const shown_diagnostic &d : diagnostics)
        if (d.glyph >= 0)
            warned[static_cast<std::size_t>(d.glyph)] = true;
    sent_state &sent = session.sent;
    // The partial branch indexes the sent glyphs and warnings by current position, which holds
    // only while the layouts match. An added or deleted glyph therefore forces a whole state.
    whole = whole || sent.version < 0 || !same_layout(glyphs, sent.glyphs);
    nlohmann::json state = {{"version", session.version},
                            {"unsaved", !session.on_disk || session.document.bytes != session.disk_bytes},
                            {"can_undo", !session.undo.empty()},
                            {"can_redo", !session.redo.empty()}};
    if (whole) {
        nlohmann::json all = nlohmann::json::array();
        for (std::size_t position = 0; position < glyphs.size(); position++)
            all.push_back(glyph_object(glyphs[position], warned[position]));
        state["glyphs"] = std::move(all);
    } else {
        nlohmann::json changed = nlohmann::json::array();
        // A dot set in glyph 5 sends that one object with position 5, plus any glyph whose warning
        // came or went with it.
        for (std::size_t position = 0; position < glyphs.size(); position++)
            if (glyphs[position].rows != sent.glyphs[position].rows || warned[position] != sent.warned[position]) {
                changed.push_back(glyph_object(glyphs[position], warned[position]));
                changed.back()["position"] = position;
            }
        state["since"] = sent.version;
        state["changed"] = std::move(changed);
    }
    if (whole || !std::equal(diagnostics.begin(), diagnostics.end(), sent.diagnostics.begin(), sent.diagnostics.end(),
                             shown_alike))
        state["diagnostics"] = diagnostics_array(session, diagnostics);
    // Last, because the comparisons above need the previous state and the two lists are moved away
    // here.
    sent = {session.version, glyphs, std::move(warned), std::move(diagnostics)};
    return state;
}

nlohmann::json preview_glyphs(const edit_session &session, std::string_view utf8)
{
    code_table table = empty_code_table();
    const std::vector<source_glyph> &glyphs = session.document.glyphs;
    // Maps codes to positions in the document, so the numbers returned index the same glyph list
    // that the page holds.
    for (std::size_t position = 0; position < glyphs.size(); position++)
        enter_code(table, glyphs[position].code, static_cast<long>(position));
    nlohmann::json set = nlohmann::json::array();
    for (const text_character &character : text_characters(utf8))
        set.push_back(glyph_for(table, character));
    return {{"glyphs", std::move(set)}};
}
