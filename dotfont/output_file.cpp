// A file written beside its destination, then renamed into place.
#include "output_file.h"

#include "byte_io.h"
#include "platform.h"

#include <cerrno>
#include <cstring>

namespace {

bool write_all(int fd, std::string_view bytes)
{
    byte_sink sink = descriptor_sink(fd);
    return sink_write(sink, bytes);
}

bool fail(std::string &error, int errno_value)
{
    error = std::strerror(errno_value);
    return false;
}

} // namespace

bool write_whole_file(const std::string &path, std::string_view bytes, std::string &error)
{
    if (path == "-")
        return write_all(1, bytes) || fail(error, errno);
    std::string temporary;
    int fd = platform_create_beside(path.c_str(), temporary);
    if (fd < 0)
        return fail(error, errno);
    bool written = write_all(fd, bytes);
    int write_errno = errno;
    if (!platform_close(fd) && written) {
        written = false;
        write_errno = errno;
    }
    if (written && platform_replace(temporary.c_str(), path.c_str()))
        return true;
    int failure = written ? errno : write_errno;
    platform_remove(temporary.c_str());
    return fail(error, failure);
}
