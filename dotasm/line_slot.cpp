// SPDX-License-Identifier: MIT
// Line slots: the bytes of a line kept inline or on the heap.
#include "line_slot.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Allocation failures go to the one handler that the program installs.
char *reallocate(char *p, std::size_t size)
{
    for (;;) {
        if (void *q = std::realloc(p, size))
            return static_cast<char *>(q);
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            std::abort();
        handler();
    }
}

bool is_inline(const line_slot &slot)
{
    return slot.size <= slot_inline_size;
}

void copy(char *to, std::string_view from)
{
    if (!from.empty()) // an empty view may have no bytes at all
        std::memcpy(to, from.data(), from.size());
}

// Makes room for `size` bytes. The heap grows by half at a time: a very
// long line then costs about its own size, as realloc moves large blocks
// without copying them.
char *reserve(line_slot &slot, std::size_t size)
{
    if (size <= slot_inline_size)
        return slot.inline_bytes;
    if (size > slot.heap_capacity) {
        std::size_t capacity = std::max(size, slot.heap_capacity + slot.heap_capacity / 2);
        slot.heap.reset(reallocate(slot.heap.release(), capacity));
        slot.heap_capacity = capacity;
    }
    return slot.heap.get();
}

} // namespace

void slot_assign(line_slot &slot, dos_line line)
{
    static_assert(dos_short_line <= slot_inline_size);
    if (line.text.size() <= dos_short_line) // one fixed-size copy, where memcpy would be a call
        std::memcpy(slot.inline_bytes, line.text.data(), dos_short_line);
    else
        copy(reserve(slot, line.text.size()), line.text);
    slot.size = line.text.size();
}

void slot_append(line_slot &slot, std::string_view piece)
{
    bool was_inline = is_inline(slot);
    char *bytes = reserve(slot, slot.size + piece.size());
    if (was_inline && bytes != slot.inline_bytes)
        copy(bytes, {slot.inline_bytes, slot.size});
    copy(bytes + slot.size, piece);
    slot.size += piece.size();
}

dos_line slot_line(const line_slot &slot)
{
    return {{is_inline(slot) ? slot.inline_bytes : slot.heap.get(), slot.size}};
}
