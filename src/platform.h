// The operating system behind one small interface. Files are plain integer
// descriptors; everything that opens, reads, writes, closes or looks at them
// is here, so that each operating system needs one file of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr int console_descriptor = 1;

// Run first: descriptors 0 to 2 exist (a closed one is opened on the null
// device, so that no file opened later becomes the console), and a console
// that goes away does not end the process.
void platform_start();

// A command-line argument: `path` for the file functions below, `shown` for
// messages on the console. On POSIX both are the bytes as given. On Windows
// the path is the wide command line's text in UTF-8, so that any name the
// file system holds can be opened, and the shown name is that text in
// Shift-JIS, the console's encoding, with "?" for a character it cannot hold.
struct platform_argument {
    std::string path, shown;
};

// The program's name and its arguments.
std::vector<platform_argument> platform_arguments(int argc, char **argv);

// The font source opened for reading, or -1 when it cannot be read; a
// directory is no font source.
int platform_open_font_source(const char *name);

// Whether the open descriptor is the file at `path`, under whatever name or
// link either was reached.
bool platform_is_same_file(int fd, const char *path);

// The output file opened for writing, created or truncated; -1 on failure.
int platform_open_output(const char *name);

// One read: the count of bytes read, 0 at the end of the file, -1 on error.
long platform_read(int fd, char *to, std::size_t room);

// One write: the count of bytes taken, which may be fewer than asked, or -1
// on error.
long platform_write(int fd, const char *from, std::size_t size);

// False when closing reports that written data was lost.
bool platform_close(int fd);

bool platform_is_terminal(int fd);
