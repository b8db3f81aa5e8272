// SPDX-License-Identifier: MIT
// A large byte buffer that starts as zeros without being written. calloc
// takes such a buffer as fresh pages from the system, which are zero
// already, so that a run touches only the pages it uses; a vector's resize
// writes every byte first, which was most of the work of a short run.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

struct zeroed_buffer {
    struct free_bytes {
        void operator()(char *p) const { std::free(p); }
    };
    std::unique_ptr<char[], free_bytes> bytes;
    std::size_t length = 0;

    char *data() { return bytes.get(); }
    const char *data() const { return bytes.get(); }
    std::size_t size() const { return length; }
    char &operator[](std::size_t i) { return bytes[i]; }
    char operator[](std::size_t i) const { return bytes[i]; }
};

// Makes `buffer` `size` bytes long: kept as it is when it has that size
// (it is reused, its bytes those of its last use), zeros otherwise.
inline void zeroed_resize(zeroed_buffer &buffer, std::size_t size)
{
    if (buffer.length == size && buffer.bytes)
        return;
    buffer.bytes.reset(static_cast<char *>(std::calloc(size, 1)));
    if (!buffer.bytes)
        throw std::bad_alloc();
    buffer.length = size;
}
