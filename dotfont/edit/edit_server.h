// SPDX-License-Identifier: MIT
// The editor's requests and answers, apart from any HTTP library: who may
// ask (the token, the Host, the Origin), what each path does, and what a
// request must hold. Nothing in a request names a file.
#pragma once

#include "edit/edit_session.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using header_list = std::vector<std::pair<std::string, std::string>>;

struct edit_request {
    std::string method; // "GET", "POST", ...
    std::string path;   // without the query
    header_list query;  // the query's parameters, decoded
    header_list headers;
    std::string body;
};

struct edit_response {
    int status = 200;
    std::string content_type;
    std::string body;
    header_list headers;
};

struct edit_server {
    edit_session session;
    std::string token; // hexadecimal
    int port = 0;
    bool quit = false; // asked for by the page
};

// The largest request body the editor takes: a glyph's edit is a few
// dozen bytes.
inline constexpr std::size_t request_body_limit = 64 * 1024;

// The header the page sends the token in.
inline constexpr std::string_view token_header = "X-Dotfont-Token";

edit_response handle_request(edit_server &server, const edit_request &request);
