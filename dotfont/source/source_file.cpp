// SPDX-License-Identifier: MIT
// Opening font source files.
#include "source/source_file.h"

#include "platform.h"

#include <algorithm>
#include <cerrno>

int open_source_file(const std::string &path, std::string &error)
{
    if (path == "-")
        return 0;
    errno = 0;
    int fd = platform_open_font_source(path.c_str());
    if (fd < 0)
        error = platform_error_text(errno != 0 ? errno : EISDIR); // a directory opens, then is refused
    return fd;
}

void close_source_file(dos_input &in, int fd)
{
    if (fd != 0)
        dos_close(in);
}

whole_read read_whole(int fd, std::string &bytes, std::size_t limit)
{
    constexpr std::size_t read_chunk = 64 * 1024;
    // A file's size known ahead spares the string's doublings, which would
    // hold up to twice the file.
    if (long long size = platform_stored_size(fd); size > 0)
        bytes.reserve(static_cast<std::size_t>(std::min<long long>(size, static_cast<long long>(limit))) + read_chunk);
    for (;;) {
        std::size_t have = bytes.size();
        bytes.resize(have + read_chunk);
        long n = platform_read(fd, bytes.data() + have, read_chunk);
        bytes.resize(have + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0)
            return whole_read::failed;
        if (n == 0)
            return whole_read::read;
        if (bytes.size() > limit)
            return whole_read::too_large;
    }
}
