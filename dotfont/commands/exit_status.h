// SPDX-License-Identifier: MIT
// dotfont's exit statuses, as lint tools use them.
#pragma once

inline constexpr int exit_clean = 0;    // nothing to report
inline constexpr int exit_reported = 1; // something was reported
inline constexpr int exit_trouble = 2;  // a usage error, or a file that cannot be read or written
