// SPDX-License-Identifier: MIT
// The operating system behind one small interface. Files are plain integer
// descriptors; everything that opens, reads, writes, closes or looks at them
// is here, so that each operating system needs one file of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int console_descriptor = 1;

// Run first: descriptors 0 to 2 exist (a closed one is opened on the null
// device, so that no file opened later becomes the console), a console
// that goes away does not end the process, and an interrupted run puts a
// terminal console back to its default colour, if the terminal takes it at
// once, before it ends by the same signal (on Windows, with the status
// STATUS_CONTROL_C_EXIT that Windows gives an interrupted program).
void platform_start();

// A command-line argument: `path` for the file functions below, `shown` for
// messages, which write it unconverted (dos_print_name). On POSIX both are
// the bytes as given. On Windows the path is the wide command line's text in
// UTF-8, so that any name the file system holds can be opened; the shown
// name is the same UTF-8 on a console, which shows it as typed, and
// Shift-JIS in redirected output, "?" for a character that it cannot hold.
struct platform_argument {
    std::string path, shown;
};

// The program's name and its arguments; after platform_start.
std::vector<platform_argument> platform_arguments(int argc, char **argv);

// A file operand as the program's user meant it: on Windows, where the
// shell leaves wildcards to the program, the names that match its "*" and
// "?" in their folder, sorted, or the operand as typed when none match; on
// POSIX systems, whose shells expand them, the operand alone.
std::vector<std::string> platform_expand_wildcards(const std::string &operand);

// Whether an argument asks for help in the platform's own way: "/?" on
// Windows, where it can name no file; never elsewhere.
bool platform_is_help_request(std::string_view argument);

// The reason for a failure with `errno_value`, as strerror words it; on
// Windows a file that another program holds open says so.
std::string platform_error_text(int errno_value);

// Text from the command line, in the character set that the user's
// locale gives it (on Windows an argument of platform_arguments, which is
// UTF-8 already), as UTF-8; false when it is not valid in that character
// set. The C locale's ASCII is taken as
// UTF-8, as the system's own tools take it.
bool platform_text_as_utf8(std::string_view text, std::string &utf8);

// UTF-8 as the user's locale writes it, back as it was typed when it came
// from the command line; '?' for a character that the locale's character
// set cannot hold. On Windows the UTF-8 itself, which a console shows as
// typed.
std::string platform_text_of_utf8(std::string_view utf8);

// The encodings of text that other systems write: UTF-16 (either byte
// order, after its byte-order mark) and Shift-JIS (code page 932).
enum class platform_encoding { utf16, shift_jis };

// `text` in `from` as UTF-8: iconv on POSIX systems, the system's code
// pages on Windows. False when it is not valid in that encoding, with
// `bad_at` the offset of the first byte that is not of it, or npos when the
// system has no converter for it.
bool platform_utf8_of(std::string_view text, platform_encoding from, std::string &utf8, std::size_t &bad_at);

// The font source opened for reading, or -1 when it cannot be read; a
// directory is no font source.
int platform_open_font_source(const char *name);

// Whether the open descriptor is the file at `path`, under whatever name or
// link either was reached.
bool platform_is_same_file(int fd, const char *path);

// A file named by its path, or one already open on a descriptor (standard
// input or output, given as "-").
struct platform_file {
    const char *path = nullptr; // null: the descriptor
    int fd = -1;
};

// Whether both are one regular file, under whatever names, links or
// descriptors reach it; false when either cannot be looked at or is no
// regular file (a terminal is not the same file twice).
bool platform_is_same_regular_file(platform_file a, platform_file b);

// The output file opened for writing, created or emptied; -1 when it
// cannot be opened, or when it exists without any write permission, which
// is respected for every user. The file is locked first, so that a second
// run waits for the first instead of mixing its output into it.
int platform_open_output(const char *name);

// One read: the count of bytes read, 0 at the end of the file, -1 on error.
long platform_read(int fd, char *to, std::size_t room);

// One write: the count of bytes taken, which may be fewer than asked, or -1
// on error. A descriptor that would block is waited for.
long platform_write(int fd, const char *from, std::size_t size);

// False when closing reports that written data was lost.
bool platform_close(int fd);

bool platform_is_terminal(int fd);

// The width in columns of the terminal on fd; 0 when fd is no terminal or
// does not tell.
int platform_terminal_columns(int fd);

// Whether the descriptor is the null device, under whatever name it was
// reached: a console there needs no text built.
bool platform_is_null_device(int fd);

// The bytes that the regular file open on fd holds: its length, or what is
// stored of it when it is sparse; -1 for anything else.
long long platform_stored_size(int fd);

// Reserves disk space for `size` bytes of a file being written, leaving its
// length as it is, so that the file system finds the room once instead of
// at every write; false where it cannot, which changes nothing. An
// interrupt frees what is reserved past the length written by then.
bool platform_reserve_space(int fd, long long size);

// After the last write, on every end of the run that the program sees:
// frees what was reserved past the written length.
void platform_release_unused_space(int fd);

// Whether `path` names something other than a regular file, under
// whatever link it was reached: a device or a pipe is written in place,
// never replaced.
bool platform_is_special_file(const char *path);

// The name that writing `path` reaches: a symbolic link's target, link
// after link, up to a bound (a link may name a file still to be made);
// `path` itself when it is no link. False when a link cannot be read, or
// errno ELOOP for links past the bound.
bool platform_follow_links(const char *path, std::string &target);

// A new file beside `path` (no link: platform_follow_links first), for
// writing what will replace `path` once it is complete: its descriptor,
// and its name in `temporary`; -1 when it cannot be made (the reason in
// errno). A file at `path` must be one this user may write and that has
// some write permission, as platform_open_output wants of its output
// (errno EACCES otherwise, `path` untouched); the new file then gets its
// permissions, and its owner and group as far as this user may give them.
int platform_create_beside(const char *path, std::string &temporary);

// Puts the complete temporary file in the place of `path`, replacing what
// was there and keeping what the system keeps of it; false when it cannot
// (the reason in errno).
bool platform_replace(const char *temporary, const char *path);

// Removes a temporary file that will not be completed.
void platform_remove(const char *path);
