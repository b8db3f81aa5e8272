// SPDX-License-Identifier: MIT
// dotfont check --format=json: the diagnostics of all the font sources as
// one JSON array on standard output, for editors and scripts.
#pragma once

#include "check/diagnostics.h"

#include <array>
#include <string>
#include <vector>

// The exit status, as check's: 0 nothing reported, 1 something, 2 a file
// that cannot be read (told on standard error) or output that cannot be
// written.
int check_as_json(const std::vector<std::string> &fonts, const std::array<bool, diagnostic_kinds> &enabled,
                  bool werror);
