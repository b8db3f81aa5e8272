// SPDX-License-Identifier: MIT
// Opening font source files.
#include "source_file.h"

#include "platform.h"

#include <cerrno>
#include <cstring>

int open_source_file(const std::string &path, std::string &error)
{
    if (path == "-")
        return 0;
    errno = 0;
    int fd = platform_open_font_source(path.c_str());
    if (fd < 0)
        error = std::strerror(errno != 0 ? errno : EISDIR); // a directory opens, then is refused
    return fd;
}

void close_source_file(dos_input &in, int fd)
{
    if (fd != 0)
        dos_close(in);
}
