// SPDX-License-Identifier: MIT
// check's diagnostics as JSON: each font source read whole, so that every
// diagnostic can tell its byte offset.
#include "check/check_json.h"

#include "check/diagnostic_json.h"
#include "commands/exit_status.h"
#include "check/font_checks.h"
#include "source/line_index.h"
#include "output/output_file.h"
#include "platform.h"
#include "source/source_file.h"
#include "output/messages.h"
#include "text/translation.h"

#include <algorithm>
#include <cerrno>

namespace {

// Far more than any font source of 8x8 glyphs; what a file past it would
// make the program hold.
constexpr std::size_t json_source_limit = std::size_t{1} << 30;

// False leaves the reason in `error`, for the caller to print beside the file name.
bool read_source_bytes(const std::string &path, std::string &bytes, std::string &error)
{
    int fd = open_source_file(path, error);
    if (fd < 0)
        return false;
    whole_read got = read_whole(fd, bytes, json_source_limit);
    // Saved at once, since closing the descriptor may overwrite errno before the error text is
    // made.
    int read_errno = errno;
    // Descriptor 0 is standard input, which is not this function's to close.
    if (fd != 0)
        platform_close(fd);
    if (got == whole_read::failed)
        error = platform_error_text(read_errno);
    else if (got == whole_read::too_large)
        error = format_text(_("larger than %s MiB"), {std::to_string(json_source_limit >> 20)});
    return got == whole_read::read;
}

} // namespace

// Nothing is printed until every font is checked, so the output is one array, `[]` when nothing is
// reported. `werror` changes only the severity in the objects: a warning gives exit_reported
// either way.
int check_as_json(const std::vector<std::string> &fonts, const std::array<bool, diagnostic_kinds> &enabled,
                  bool werror)
{
    nlohmann::json all = nlohmann::json::array();
    int status = exit_clean;
    for (const std::string &path : fonts) {
        std::string bytes, error;
        if (!read_source_bytes(path, bytes, error)) {
            file_error(path, error);
            status = exit_trouble;
            // An unreadable font adds no objects, but the fonts after it are still checked.
            continue;
        }
        // Found once per font and used for the offset of each of its diagnostics.
        std::vector<std::size_t> line_starts = line_starts_of(bytes);
        for (const diagnostic &d : check_font_bytes(bytes, path)) {
            // Skipped before the status is touched, so a font with disabled kinds alone still
            // counts as clean.
            if (!enabled[static_cast<std::size_t>(d.kind)])
                continue;
            all.push_back(diagnostic_object(path, byte_offset_of(bytes, line_starts, d.line, d.column), d, werror));
            // max keeps an earlier exit_trouble from being lowered by a later font's diagnostics.
            status = std::max(status, exit_reported);
        }
    }
    std::string error;
    if (!write_whole_file({"-", output_kind::text, fonts}, json_text(all) + "\n", error)) {
        file_error(_("standard output"), error);
        return exit_trouble;
    }
    return status;
}
