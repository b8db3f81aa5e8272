// Where bytes come from and where they go: a descriptor, memory, the UTF-8
// terminal converter, or a test double that misbehaves on purpose. The DOS
// text streams read from a source and write to a sink and know nothing of
// what stands behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct utf8_console;

// A stand-in for a file that takes and gives bytes a few at a time and
// fails at a chosen byte, for the tests of the streams.
struct io_fake {
    std::string bytes;                    // a source's contents, or what a sink took
    std::size_t read_at = 0;              // how much of a source has been read
    std::size_t most_per_call = SIZE_MAX; // reads and writes move at most this many bytes
    std::size_t fail_at = SIZE_MAX;       // a call that would reach past this byte fails
};

enum class source_kind { descriptor, memory, fake };

struct byte_source {
    source_kind kind = source_kind::memory;
    int fd = -1;
    std::string_view memory; // what is left of an in-memory source
    io_fake *fake = nullptr;
};

enum class sink_kind { descriptor, memory, utf8_terminal, fake };

struct byte_sink {
    sink_kind kind = sink_kind::memory;
    int fd = -1;
    std::string *memory = nullptr;
    utf8_console *terminal = nullptr;
    io_fake *fake = nullptr;
};

byte_source descriptor_source(int fd);
byte_source memory_source(std::string_view bytes);
byte_source fake_source(io_fake &fake);
byte_sink descriptor_sink(int fd);
byte_sink memory_sink(std::string &bytes);
byte_sink fake_sink(io_fake &fake);

// Reads up to `room` bytes: the count, 0 at the end, -1 on error.
long source_read(byte_source &source, char *to, std::size_t room);

// Writes all of `bytes`, however few each call takes; false on failure.
bool sink_write(byte_sink &sink, std::string_view bytes);
// The same, past the terminal converter: for text already in the
// terminal's own encoding.
bool sink_write_verbatim(byte_sink &sink, std::string_view bytes);
// Ends the output: the terminal converter settles an unfinished character.
bool sink_finish(byte_sink &sink);
// Closes a descriptor sink's file; false when it reports data lost.
bool sink_close(byte_sink &sink);
void source_close(byte_source &source);
