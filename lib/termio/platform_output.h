// SPDX-License-Identifier: MIT
// The steps of opening the output, one set per operating system, which
// platform_open_output (output_policy.cpp) takes in the same order on each.
#pragma once

// Opens an existing file without emptying it, or creates a new one as
// writing would: through a symbolic link, its target. `existed` tells
// whether the file may have been there before.
int open_or_create(const char *name, bool &existed);

// An existing file without any write permission is not written, even by a
// user whom the system would let.
bool is_read_only(int fd);

// Waits for another run's lock; a file system or device without locks is
// used as is.
void lock_exclusively(int fd);

// Drops the file's old contents; a device, which has no length, is written
// as it is.
bool empty_file(int fd);
