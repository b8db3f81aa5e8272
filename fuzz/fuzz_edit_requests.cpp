// SPDX-License-Identifier: MIT
// Fuzz target for dotfont edit's request handler: each input is a few
// requests, each a method line, a path line (its query split on & and =),
// header lines "Name: value", an empty line and the body, the requests
// parted by a line "--". They go to a fresh editor on a small font, whose
// token (fuzz_token below) the seeds know, so that the edits are reached.
// Beyond surviving: every answer has a status the editor gives and, for the
// API, a JSON body; a request without the token changes nothing; the font
// in memory always reads as its bytes do.
#include "edit/edit_server.h"
#include "source/font_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view fuzz_token = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr int fuzz_port = 8000;

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// The next line of `text`, which loses it.
std::string_view next_request_line(std::string_view &text)
{
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

header_list query_of(std::string_view query)
{
    header_list parameters;
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
        std::size_t equals = pair.find('=');
        parameters.emplace_back(std::string(pair.substr(0, equals)),
                                equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1)));
    }
    return parameters;
}

edit_request request_of(std::string_view text)
{
    edit_request request;
    request.method = next_request_line(text);
    std::string_view target = next_request_line(text);
    std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string_view::npos)
        request.query = query_of(target.substr(question + 1));
    for (std::string_view line; !text.empty() && !(line = next_request_line(text)).empty();) {
        std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos)
            request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
    }
    request.body = text;
    return request;
}

bool has_token(const edit_request &request)
{
    for (const auto &[name, value] : request.headers)
        if (value == fuzz_token)
            return true;
    for (const auto &[name, value] : request.query)
        if (value == fuzz_token)
            return true;
    return false;
}

void check_answer(const edit_request &request, const edit_response &response)
{
    constexpr int statuses[] = {200, 400, 403, 404, 405, 409, 413, 500};
    require(std::find(std::begin(statuses), std::end(statuses), response.status) != std::end(statuses),
            "an answer has a status the editor gives");
    if (request.path.starts_with("/api/"))
        require(!nlohmann::json::parse(response.body, nullptr, false).is_discarded(), "the API answers in JSON");
}

void check_document(const font_document &document)
{
    font_model model = font_model_of(document.bytes);
    require(model.glyphs.size() == document.glyphs.size(), "the glyphs are those the bytes hold");
    for (std::size_t i = 0; i < model.glyphs.size(); i++)
        require(model.glyphs[i].rows == document.glyphs[i].rows && model.glyphs[i].code == document.glyphs[i].code,
                "each glyph reads as its bytes do");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    edit_server server;
    server.token = fuzz_token;
    server.port = fuzz_port;
    // A file that cannot be made: a save fails, and nothing is written.
    start_session(server.session, "/nonexistent/dotfont-fuzz/font.txt",
                  ":41\r\n\x81\x40\x81\x97; 0\r\n\r\n:43\r\n\x81\x97\r\n\x81\x97\r\n\x1A" "after", false);
    for (std::string_view rest = input; !rest.empty();) {
        std::size_t end = rest.find("\n--\n");
        edit_request request = request_of(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 4);
        std::string before = server.session.document.bytes;
        edit_response response = handle_request(server, request);
        check_answer(request, response);
        if (!has_token(request))
            require(server.session.document.bytes == before, "a request without the token changes nothing");
        check_document(server.session.document);
    }
    return 0;
}
