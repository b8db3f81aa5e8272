// SPDX-License-Identifier: MIT
// The texts that the DOS output stream prints, as their parts.
#pragma once

#include <cstddef>
#include <string_view>

// A text with at most one "%s", split at compile time where the argument goes.
struct dos_format {
    std::string_view before, after;
    bool has_arg;
    bool has_lf; // in `before` or `after`
    consteval dos_format(const char *text)
    {
        std::string_view all = text;
        std::size_t at = all.find("%s");
        has_arg = at != std::string_view::npos;
        before = all.substr(0, at);
        after = has_arg ? all.substr(at + 2) : std::string_view{};
        has_lf = all.find('\n') != std::string_view::npos;
    }
    // The text before the argument and the text after it; an empty one
    // still points at a text, as the copies of the output stream want.
    consteval dos_format(std::string_view before_arg, std::string_view after_arg)
        : before(before_arg.data() ? before_arg : ""), after(after_arg.data() ? after_arg : ""), has_arg(true),
          has_lf(before_arg.find('\n') != std::string_view::npos || after_arg.find('\n') != std::string_view::npos)
    {
    }
};
