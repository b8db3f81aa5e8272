// SPDX-License-Identifier: MIT
// Where bytes come from and where they go: a descriptor, memory, or the
// UTF-8 terminal converter. The DOS text streams read from a source and
// write to a sink and know nothing of what stands behind them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct console_converter;

enum class source_kind { descriptor, memory };

struct byte_source {
    source_kind kind = source_kind::memory;
    int fd = -1;
    std::string_view memory; // what is left of an in-memory source
};

enum class sink_kind { descriptor, memory, converted_console };

struct byte_sink {
    sink_kind kind = sink_kind::memory;
    int fd = -1;
    std::string *memory = nullptr;
    console_converter *terminal = nullptr;
};

byte_source descriptor_source(int fd);
byte_source memory_source(std::string_view bytes);
byte_sink descriptor_sink(int fd);
byte_sink memory_sink(std::string &bytes);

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
