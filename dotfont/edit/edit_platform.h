// SPDX-License-Identifier: MIT
// What the editor asks of the operating system beyond files: a secret
// from its random source, a browser, and a wait for the signals that end
// a run.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// `count` bytes from the system's random source; false when it gives none.
bool system_random(unsigned char *bytes, std::size_t count);

// Opens `url` in the user's browser, the program's arguments passed as
// they are (no shell reads them); false, with the reason, when it cannot
// be started.
bool open_in_browser(const std::string &url, std::string &error);

// Call before any thread starts: Ctrl-C and the request to end come to
// wait_for_stop alone.
void hold_stop_signals();

// The one option (of SOL_SOCKET) set on the listening socket: one that
// keeps any other socket from listening on the editor's port beside it.
int listening_option();

// Returns on Ctrl-C (or SIGTERM, or Ctrl-Break or the console closed on
// Windows), or once `asked` (looked at a few times a second) says so.
void wait_for_stop(const std::function<bool()> &asked);
