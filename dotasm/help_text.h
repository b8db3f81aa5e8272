// SPDX-License-Identifier: MIT
// The help screen.
#pragma once

#include <string_view>

struct dos_output;

void print_help(dos_output &console, std::string_view src_file);
