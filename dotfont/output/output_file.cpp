// SPDX-License-Identifier: MIT
// A file written beside its destination, then renamed into place.
#include "output/output_file.h"

#include "byte_io.h"
#include "console.h"
#include "platform.h"
#include "text/translation.h"

#include <cerrno>

namespace {

constexpr int standard_input = 0, standard_output = 1;

bool fail(std::string &error, int errno_value)
{
    error = platform_error_text(errno_value);
    return false;
}

platform_file file_of(const std::string &path, int standard_fd)
{
    return path == "-" ? platform_file{nullptr, standard_fd} : platform_file{path.c_str(), -1};
}

bool is_an_input(const output_file &output)
{
    for (const std::string &input : output.inputs)
        if (platform_is_same_regular_file(file_of(input, standard_input), file_of(output.path, standard_output)))
            return true;
    return false;
}

// Writes all of `bytes` and closes fd; false, with the reason in `error`,
// when either fails.
bool write_and_close(int fd, std::string_view bytes, std::string &error)
{
    byte_sink sink = descriptor_sink(fd);
    bool written = sink_write(sink, bytes) || fail(error, errno);
    return platform_close(fd) ? written : written && fail(error, errno);
}

// A device or a pipe: a file put in its place would replace it.
bool write_in_place(const std::string &path, std::string_view bytes, std::string &error)
{
    int fd = platform_open_output(path.c_str());
    return fd >= 0 ? write_and_close(fd, bytes, error) : fail(error, errno);
}

// A font source on a terminal in the locale's character set, as dotfont's
// other text; unchanged when redirected, where it is the file itself.
bool write_standard_output(output_kind kind, std::string_view bytes, std::string &error)
{
    if (kind == output_kind::text || !platform_is_terminal(standard_output)) {
        byte_sink out = descriptor_sink(standard_output);
        return sink_write(out, bytes) || fail(error, errno);
    }
    if (kind == output_kind::binary) {
        error = _("standard output is a terminal, which binary data would garble: redirect it, or name a file with -o");
        return false;
    }
    console_converter terminal;
    byte_sink out = locale_sink(terminal, standard_output);
    bool written = sink_write(out, bytes) && sink_finish(out);
    int write_errno = errno;
    if (out.terminal)
        converter_close(*out.terminal);
    return written || fail(error, write_errno);
}

bool replace_whole(const std::string &path, std::string_view bytes, std::string &error)
{
    std::string temporary;
    int fd = platform_create_beside(path.c_str(), temporary);
    if (fd < 0)
        return fail(error, errno);
    if (write_and_close(fd, bytes, error)) {
        if (platform_replace(temporary.c_str(), path.c_str()))
            return true;
        fail(error, errno);
    }
    platform_remove(temporary.c_str());
    return false;
}

} // namespace

bool write_whole_file(const output_file &output, std::string_view bytes, std::string &error)
{
    if (is_an_input(output)) {
        error = _("the same file as the input: writing it would destroy the input, so nothing is written");
        return false;
    }
    if (output.path == "-")
        return write_standard_output(output.kind, bytes, error);
    if (platform_is_special_file(output.path.c_str()))
        return write_in_place(output.path, bytes, error);
    std::string target;
    if (!platform_follow_links(output.path.c_str(), target))
        return fail(error, errno);
    return replace_whole(target, bytes, error);
}
