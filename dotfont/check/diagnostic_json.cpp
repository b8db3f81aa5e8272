// SPDX-License-Identifier: MIT
// Diagnostics as JSON through nlohmann-json.
#include "check/diagnostic_json.h"

#include "platform.h"

// A failed conversion returns the input bytes, not whatever part of `utf8` was filled.
std::string json_utf8_of(std::string_view cp932)
{
    std::string utf8;
    std::size_t bad_at = 0;
    return platform_utf8_of(cp932, platform_encoding::shift_jis, utf8, bad_at) ? utf8 : std::string(cp932);
}

nlohmann::json diagnostic_object(std::string_view file, std::size_t offset, const diagnostic &d, bool as_error)
{
    const diagnostic_name &name = name_of(d.kind);
    // `as_error` only raises the level: a kind that is an error by itself stays one without it.
    bool error = as_error || name.level == severity::error;
    return {{"file", file},
            {"line", d.line},
            {"column", d.column},
            {"offset", offset},
            {"severity", error ? "error" : "warning"},
            {"name", name.name},
            {"message", json_utf8_of(d.message)}};
}

std::string json_text(const nlohmann::json &value)
{
    // An indent of -1 keeps the text on one line. The default error handler would throw on bytes
    // that are no UTF-8, which `file` may hold as it is passed unconverted.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
