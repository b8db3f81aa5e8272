// SPDX-License-Identifier: MIT
// Opening the output, the same on every operating system: a read-only file
// is refused before anything changes, and the old contents are dropped only
// once the lock is held, so that a run waiting for another never empties
// the file that the other is writing.
#include "platform.h"

#include "platform_output.h"

int platform_open_output(const char *name)
{
    bool existed = false;
    int fd = open_or_create(name, existed);
    if (fd < 0)
        return -1;
    if (existed && is_read_only(fd)) {
        platform_close(fd);
        return -1;
    }
    lock_exclusively(fd);
    if (!empty_file(fd)) {
        platform_close(fd);
        return -1;
    }
    return fd;
}
