// SPDX-License-Identifier: MIT
// A diagnostic of dotfont check as a JSON object, in UTF-8: the form of
// check --format=json, and what the editor's page shows.
#pragma once

#include "check/diagnostics.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

// {"file", "line", "column", "offset", "severity", "name", "message"};
// `offset` is the byte of the file that the line and column point at.
nlohmann::json diagnostic_object(std::string_view file, std::size_t offset, const diagnostic &d, bool as_error);

// JSON text on one line; bytes that are no UTF-8 as U+FFFD.
std::string json_text(const nlohmann::json &value);
