// SPDX-License-Identifier: MIT
// The editor on HTTP, through cpp-httplib: one listener on 127.0.0.1.
#pragma once

#include "edit/edit_server.h"

// Listens on `port` (0: one the system chooses), prints the page's address
// as the first line of standard output, opens it in the browser when
// `open_browser`, and answers until the page quits or the run is stopped:
// the exit status.
int serve_editor(edit_server &server, int port, bool open_browser);
