// SPDX-License-Identifier: MIT
// What the editor asks of the operating system beyond files: a secret
// from its random source, a browser, and a wait for the signals that end
// a run.
#pragma once

#include <functional>
#include <string>

// 256 bits from the system's random source, in hexadecimal; false when
// the system gives none.
bool random_token(std::string &hex);

// Opens `url` in the user's browser, the program's arguments passed as
// they are (no shell reads them); false, with the reason, when it cannot
// be started.
bool open_in_browser(const std::string &url, std::string &error);

// Call before any thread starts: Ctrl-C and the request to end come to
// wait_for_stop alone.
void hold_stop_signals();

// Returns on Ctrl-C or SIGTERM, or once `asked` (looked at a few times a
// second) says so.
void wait_for_stop(const std::function<bool()> &asked);
