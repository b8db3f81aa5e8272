// SPDX-License-Identifier: MIT
// A file written beside its destination, then renamed into place.
#include "output_file.h"

#include "byte_io.h"
#include "platform.h"

#include <cerrno>
#include <cstring>

namespace {

bool fail(std::string &error, int errno_value)
{
    error = std::strerror(errno_value);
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

} // namespace

bool write_whole_file(const std::string &path, std::string_view bytes, std::string &error)
{
    if (path == "-") {
        byte_sink out = descriptor_sink(1);
        return sink_write(out, bytes) || fail(error, errno);
    }
    if (platform_is_special_file(path.c_str()))
        return write_in_place(path, bytes, error);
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
