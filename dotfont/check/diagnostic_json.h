// SPDX-License-Identifier: MIT
// A diagnostic of dotfont check as a JSON object, in UTF-8: the form of
// check --format=json, and what the editor's page shows.
#pragma once

#include "check/diagnostics.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// {"file", "line", "column", "offset", "severity", "name", "message"};
// `offset` is the byte of the file that the line and column point at.
nlohmann::json diagnostic_object(std::string_view file, std::size_t offset, const diagnostic &d, bool as_error);

// A Shift-JIS text of dotfont's in UTF-8, for JSON; where the system
// cannot convert it, as it is, for json_text to replace what is no UTF-8.
std::string json_utf8_of(std::string_view cp932);

// JSON text on one line; bytes that are no UTF-8 as U+FFFD.
std::string json_text(const nlohmann::json &value);
