// SPDX-License-Identifier: MIT
// dotfont check: reports, for each font source, what dotasm will silently
// get wrong, in the form of compiler diagnostics on standard error.
#include "check/check_json.h"
#include "commands/exit_status.h"
#include "check/font_checks.h"
#include "commands/command_line.h"
#include "source/read_drawn_source.h"
#include "commands/subcommands.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/translation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns the command line into settings, then runs the checks over each font in turn or hands the
// whole list to the JSON path. For text, the reading loop feeds lines and whole glyphs to a
// check_reader, which passes them to the font_checker and drains its ready list through
// report_ready; there disabled kinds drop out and the rest are counted and printed. Those counts
// become the file's exit status, and the run keeps the worst one. A flag for a closed standard
// error travels back through check_file and stops the loop over the fonts.
constexpr const char *check_help = N_(
    "Usage: dotfont check [options] FONT...\n"
    "Report what dotasm will silently get wrong in each font source FONT (\"-\" for\n"
    "standard input): lost dots, cells that are no dot, rows too short or drawn on\n"
    "past their eighth cell, dropped glyphs, lines in a header's place, codes out of\n"
    "place, rows against their remarks, text that is not Shift-JIS, and bytes that\n"
    "dotasm never reads. Diagnostics go to standard error as\n"
    "FILE:LINE:COLUMN: warning: MESSAGE [-WNAME].\n"
    "\n"
    "  -W NAME, -WNAME        report the diagnostics named NAME (all are on)\n"
    "  -W no-NAME, -Wno-NAME  do not report them\n"
    "      --werror, -Werror  report every warning as an error\n"
    "  -Werror=NAME           report the diagnostics named NAME as errors\n"
    "  -Wno-error=NAME        report them as warnings, even with --werror\n"
    "  -q, --quiet            report nothing: the exit status alone tells\n"
    "      --format=FORM      text (the default), or json: one JSON array on\n"
    "                         standard output, an object per diagnostic with its\n"
    "                         file, line, column, offset, severity, name, message\n"
    "      --help             show this help and exit\n"
    "\n"
    "Names: utf8, utf16, no-dots, invalid-sjis, shifted-dot, not-a-dot, short-row,\n"
    "long-row, dropped-glyph, no-header, bad-code, duplicate-code, code-order,\n"
    "missing-code, row-remark, after-ctrl-z, nul-byte, lone-cr.\n"
    "\n"
    "Exit status: 0 when nothing was reported, 1 when something was, 2 for a usage\n"
    "error or a file that cannot be read.\n");

constexpr std::array<option_rule, 4> check_options = {{
    {"", 'W', true},
    {"werror", 0, false},
    {"quiet", 'q', false},
    {"format", 0, true},
}};

constexpr command_syntax check_syntax = {"check", check_help, check_options};

// How -Werror=NAME and -Wno-error=NAME set one kind.
enum class error_choice { as_set, error, warning };

struct check_settings {
    // Has no initial values: parse fills it before the first option is read.
    std::array<bool, diagnostic_kinds> enabled;
    // Value initialization gives as_set, which must therefore stay the first enumerator.
    std::array<error_choice, diagnostic_kinds> as_error{};
    bool werror = false;
    bool quiet = false;
    bool json = false;
    std::vector<std::string> fonts;
};

// "NAME", "no-NAME", "error=NAME" or "no-error=NAME", as GCC spells them;
// -Werror=NAME turns NAME on too.
bool set_warning(check_settings &settings, std::string_view value)
{
    // The prefixes come off in this order: "no-error=utf8" gives on = false, then error = true,
    // and leaves "utf8" to look up.
    bool on = !value.starts_with("no-");
    if (!on)
        value.remove_prefix(3);
    bool error = value.starts_with("error=");
    if (error)
        value.remove_prefix(6);
    diagnostic_kind kind;
    if (!kind_named(value, kind))
        return false;
    auto index = static_cast<std::size_t>(kind);
    if (error) {
        settings.as_error[index] = on ? error_choice::error : error_choice::warning;
        // Turning errors on also enables the kind, but "no-error=" leaves a disabled kind
        // disabled.
        settings.enabled[index] = settings.enabled[index] || on;
    } else {
        // The error choice stays as it was, so -Werror=utf8 -Wno-utf8 -Wutf8 ends with utf8
        // enabled and still an error.
        settings.enabled[index] = on;
    }
    return true;
}

bool is_error(const check_settings &settings, diagnostic_kind kind)
{
    // A choice made for the kind by name wins over both --werror and the kind's own level,
    // wherever the options stood on the command line.
    switch (settings.as_error[static_cast<std::size_t>(kind)]) {
    case error_choice::error:
        return true;
    case error_choice::warning:
        return false;
    case error_choice::as_set:
        break;
    }
    return settings.werror || name_of(kind).level == severity::error;
}

struct file_counts {
    long glyphs = 0, warnings = 0, errors = 0;
};

void print_summary(text_output &err, const std::string &path, const file_counts &counts)
{
    text_write_name(err, path);
    std::string line = ": " + format_count("%s glyph", "%s glyphs", counts.glyphs);
    // TRANSLATORS: between the counts of the summary line, "158 glyphs, 2 warnings".
    const char *separator = _(", ");
    // Errors are named only when there are some, warnings even at zero: "a.txt: 3 glyphs, 1 error,
    // 0 warnings".
    if (counts.errors > 0)
        line += separator + format_count("%s error", "%s errors", counts.errors);
    text_write(err, line + separator + format_count("%s warning", "%s warnings", counts.warnings) + "\n");
}

// Shows and counts what the checker has ready.
void report_ready(font_checker &checker, const check_settings &settings, text_output &err, const shown_name &file,
                  file_counts &counts)
{
    for (const diagnostic &d : checker.ready) {
        // A disabled kind is not counted either, so it cannot change the exit status.
        if (!settings.enabled[static_cast<std::size_t>(d.kind)])
            continue;
        bool error = is_error(settings, d.kind);
        (error ? counts.errors : counts.warnings)++;
        // Counting comes before this test because the exit status needs the counts under --quiet
        // too; the messages are not worded then and must not be printed.
        if (!settings.quiet)
            print_diagnostic(err, file, d, error);
    }
    // Without this the next call would show and count the same diagnostics again.
    forget_shown(checker);
}

// Whether the reader of standard error has gone (| head -1): the run then
// ends at once and quietly, as a filter's does, with the status of what
// was reported.
bool reader_gone(const text_output &err)
{
    // Both tests are needed: a successful call does not clear errno, so EPIPE alone may be left
    // from something earlier.
    return err.failed && errno == EPIPE;
}

// Checks each line as it is read and shows what it tells as soon as
// nothing is held back.
struct check_reader {
    font_checker checker;
    // This and err are references to objects owned by the callers, which must outlive the reader.
    const check_settings &settings;
    text_output &err;
    shown_name file; // the file's own name, made once for its diagnostics
    file_counts counts;
    bool gone = false; // the reader of the diagnostics went away

    void line(const font_source &source, const source_line &line)
    {
        check_line(checker, source, line);
        // While the checker is holding, diagnostics pile up in ready; they go out with a later
        // line or, at the latest, in end().
        if (!checker.ready.empty() && !checker.holding) {
            report_ready(checker, settings, err, file, counts);
            gone = reader_gone(err);
        }
    }
    bool takes_whole(const font_source &source, shaped_slots glyph) const
    {
        return takes_whole_glyph(checker, source, glyph);
    }
    void whole_glyph(const font_source &source)
    {
        check_whole_glyph(checker, source);
        if (!checker.ready.empty()) {
            report_ready(checker, settings, err, file, counts);
            gone = reader_gone(err);
        }
    }
    bool stopped() const { return gone; }
    void end(const font_source &source, const source_line &last)
    {
        // check_end may still add to ready, so the last report follows it, and does so whether or
        // not the checker is holding.
        check_end(checker, source, last);
        report_ready(checker, settings, err, file, counts);
    }
};

// The exit status for one file; `gone` set when the reader of the
// diagnostics went away.
int check_file(const std::string &path, const check_settings &settings, text_output &err, bool &gone)
{
    check_reader reader{{}, settings, err, text_shown_name(err, path), {}};
    check_start(reader.checker, path);
    // Set after check_start, which turns on every kind and the wording and would undo both
    // settings.
    reader.checker.made = settings.enabled;
    reader.checker.worded = !settings.quiet;
    std::string error;
    reading_end end = read_drawn_file(path, reader, error);
    if (end == reading_end::stopped) {
        // gone is set only after a report, so the file counts as reported without a look at the
        // counts.
        gone = true;
        return exit_reported;
    }
    // A read failure outranks whatever was reported before it: the counts are left aside and the
    // status is exit_trouble.
    if (end == reading_end::failed) {
        file_error(err, path, error);
        gone = reader_gone(err);
        return exit_trouble;
    }
    file_counts &counts = reader.counts;
    counts.glyphs = reader.checker.glyphs;
    // Only a terminal gets the summary, so redirected output holds no summary lines among the
    // diagnostics.
    if (err.is_terminal && !settings.quiet)
        print_summary(err, path, counts);
    gone = reader_gone(err);
    return counts.errors + counts.warnings > 0 ? exit_reported : exit_clean;
}

// One option or operand into `settings`; the usage error it makes, or empty.
std::string take_argument(check_settings &settings, const option_rule *option, std::string_view value)
{
    // A null option means an operand, here a font. The last branches take whatever is left to be
    // --format, so a new entry in check_options needs its own branch before them.
    if (!option) {
        settings.fonts.emplace_back(value);
    } else if (option->short_name == 'W') {
        // The bare words set the default for all kinds and must be caught here, since set_warning
        // would look them up as a diagnostic's name. The last one given wins.
        if (value == "error" || value == "no-error")
            settings.werror = value == "error";
        else if (!set_warning(settings, value))
            return format_text(_("no diagnostics are named '%s'"), {value});
    } else if (option->long_name == "werror") {
        settings.werror = true;
    } else if (option->long_name == "quiet") {
        settings.quiet = true;
    } else if (value != "text" && value != "json") { // --format
        return format_text(_("--format is text or json, not '%s'"), {value});
    } else {
        settings.json = value == "json";
    }
    return {};
}

// A status to exit with when the run ends on the command line.
std::optional<int> parse(int argc, char **argv, check_settings &settings)
{
    // Must precede the reading of options, which only switch single kinds on or off from this
    // state.
    settings.enabled.fill(true);
    if (std::optional<int> status = read_command_line(argc, argv, check_syntax, [&](auto option, auto value) {
            return take_argument(settings, option, value);
        }))
        return status;
    if (settings.fonts.empty())
        return usage_error(check_syntax.subcommand, _("no font source given"));
    return std::nullopt;
}

} // namespace

int run_check(int argc, char **argv)
{
    check_settings settings;
    if (std::optional<int> status = parse(argc, argv, settings))
        return *status;
    if (settings.json)
        return check_as_json(settings.fonts, settings.enabled, settings.werror);
    text_output err;
    text_open(err, 2);
    int status = exit_clean;
    bool gone = false;
    // The statuses grow with gravity (0, 1, 2), so the maximum keeps a failed file's status even
    // when later fonts have nothing to report.
    for (std::size_t i = 0; i < settings.fonts.size() && !gone; i++)
        status = std::max(status, check_file(settings.fonts[i], settings, err, gone));
    // Returns before text_close, whose failure on the closed pipe would turn the status into
    // exit_trouble.
    if (gone)
        return status;
    // text_close stands first so that it runs under --quiet too; only its failure is ignored
    // there.
    if (!text_close(err) && !settings.quiet)
        status = exit_trouble;
    return status;
}
