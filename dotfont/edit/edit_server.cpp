// SPDX-License-Identifier: MIT
// The editor's requests: refused unless they come from the page that the
// editor printed the address of, then answered from the session.
#include "edit/edit_server.h"

#include "check/diagnostic_json.h"
#include "edit/page_files.h"
#include "edit/page_texts.h"
#include "text/translation.h"

#include <algorithm>
#include <cstdint>

namespace {

// A glyph's edit has no JSON deeper than this; deeper input is refused
// before it is parsed, so that no nesting costs more than it says.
constexpr int deepest_json = 4;

using nlohmann::json;

bool equal_in_constant_time(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); i++)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return difference == 0;
}

bool same_name(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The values given under `name`.
std::vector<std::string_view> values_of(const header_list &list, std::string_view name, bool any_case)
{
    std::vector<std::string_view> values;
    for (const auto &[key, value] : list)
        if (any_case ? same_name(key, name) : key == name)
            values.push_back(value);
    return values;
}

// The one value given under `name`: none for no value or for several.
bool only_value(const header_list &list, std::string_view name, bool any_case, std::string_view &value)
{
    std::vector<std::string_view> values = values_of(list, name, any_case);
    if (values.size() != 1)
        return false;
    value = values.front();
    return true;
}

bool is_own_address(const edit_server &server, std::string_view host, std::string_view scheme)
{
    std::string port = ":" + std::to_string(server.port);
    for (std::string_view name : {"127.0.0.1", "localhost"})
        if (host == std::string(scheme) + std::string(name) + port)
            return true;
    return false;
}

// DNS rebinding: a page of another site, its name pointed at 127.0.0.1,
// still sends its own name as the Host.
bool host_allowed(const edit_server &server, const edit_request &request)
{
    std::string_view host;
    return only_value(request.headers, "Host", true, host) && is_own_address(server, host, "");
}

// A request that a page of another origin makes carries that origin; a
// program that is no browser sends none.
bool origin_allowed(const edit_server &server, const edit_request &request)
{
    std::vector<std::string_view> origins = values_of(request.headers, "Origin", true);
    return origins.empty() || (origins.size() == 1 && is_own_address(server, origins.front(), "http://"));
}

std::string cookie_name(const edit_server &server)
{
    return "dotfont-token-" + std::to_string(server.port);
}

// "a=1; b=2": the value of `name`.
bool cookie_value(std::string_view cookies, std::string_view name, std::string_view &value)
{
    while (!cookies.empty()) {
        std::size_t end = std::min(cookies.find(';'), cookies.size());
        std::string_view pair = cookies.substr(0, end);
        cookies.remove_prefix(std::min(end + 1, cookies.size()));
        while (pair.starts_with(' '))
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
            value = pair.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

bool token_in_header(const edit_server &server, const edit_request &request)
{
    std::string_view token;
    return only_value(request.headers, token_header, true, token) && equal_in_constant_time(token, server.token);
}

// The page and its files are loaded with the token in the address first,
// then with the cookie that the page's answer set.
bool token_for_page(const edit_server &server, const edit_request &request)
{
    std::string_view token;
    if (only_value(request.query, "token", false, token))
        return equal_in_constant_time(token, server.token);
    for (std::string_view header : values_of(request.headers, "Cookie", true))
        if (cookie_value(header, cookie_name(server), token) && equal_in_constant_time(token, server.token))
            return true;
    return token_in_header(server, request);
}

// With its charset named, JSON is not compressed by cpp-httplib, which
// would take seconds with brotli over the state of a large font: on the
// loopback, compression gains nothing.
edit_response answer(int status, const json &value)
{
    return {status, "application/json; charset=utf-8", json_text(value), {}};
}

edit_response refused(int status, std::string_view why)
{
    return answer(status, {{"error", why}});
}

// How deep the JSON text nests, strings skipped.
int json_depth(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            in_string = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return deepest;
}

// The body as a JSON object; false for anything else.
bool body_object(const edit_request &request, json &body)
{
    if (json_depth(request.body) > deepest_json)
        return false;
    body = json::parse(request.body, nullptr, false);
    return !body.is_discarded() && body.is_object();
}

// Whether the object has exactly the members named.
bool has_members(const json &object, std::initializer_list<std::string_view> names)
{
    if (object.size() != names.size())
        return false;
    return std::all_of(names.begin(), names.end(),
                       [&object](std::string_view name) { return object.contains(std::string(name)); });
}

bool integer_in(const json &value, long long lowest, long long highest, long long &number)
{
    if (value.is_number_unsigned()) {
        std::uint64_t n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(highest))
            return false;
        number = static_cast<long long>(n);
        return number >= lowest;
    }
    if (!value.is_number_integer())
        return false;
    number = value.get<std::int64_t>();
    return number >= lowest && number <= highest;
}

bool code_in(const json &value, int &code)
{
    long long number = 0;
    if (!integer_in(value, 0x00, 0xFF, number))
        return false;
    code = static_cast<int>(number);
    return true;
}

bool glyph_in(const edit_session &session, const json &value, std::size_t &glyph)
{
    long long number = 0;
    if (session.document.glyphs.empty() ||
        !integer_in(value, 0, static_cast<long long>(session.document.glyphs.size()) - 1, number))
        return false;
    glyph = static_cast<std::size_t>(number);
    return true;
}

bool rows_in(const json &value, glyph_rows &rows)
{
    if (!value.is_array() || value.size() != rows.size())
        return false;
    for (std::size_t row = 0; row < rows.size(); row++) {
        long long number = 0;
        if (!integer_in(value[row], 0x00, 0xFF, number))
            return false;
        rows[row] = static_cast<std::uint8_t>(number);
    }
    return true;
}

// {"op": "set-rows", "glyph": N, "rows": [8 bytes]}, {"op": "add", "code":
// C}, {"op": "delete", "glyph": N}, {"op": "set-code", "glyph": N, "code":
// C}, {"op": "undo"}, {"op": "redo"}.
bool parse_operation(const edit_session &session, const json &body, edit_operation &op)
{
    auto kind = body.find("op");
    if (kind == body.end() || !kind->is_string())
        return false;
    const std::string &name = kind->get_ref<const std::string &>();
    if (name == "set-rows") {
        op.kind = edit_kind::set_rows;
        return has_members(body, {"op", "glyph", "rows"}) && glyph_in(session, body["glyph"], op.glyph) &&
               rows_in(body["rows"], op.rows);
    }
    if (name == "add") {
        op.kind = edit_kind::add;
        return has_members(body, {"op", "code"}) && code_in(body["code"], op.code);
    }
    if (name == "delete") {
        op.kind = edit_kind::remove;
        return has_members(body, {"op", "glyph"}) && glyph_in(session, body["glyph"], op.glyph);
    }
    if (name == "set-code") {
        op.kind = edit_kind::set_code;
        return has_members(body, {"op", "glyph", "code"}) && glyph_in(session, body["glyph"], op.glyph) &&
               code_in(body["code"], op.code);
    }
    op.kind = name == "undo" ? edit_kind::undo : edit_kind::redo;
    return (name == "undo" || name == "redo") && has_members(body, {"op"});
}

// The errors that the page shows a person (a save's, a reload's) are in
// their language, from Shift-JIS into the page's UTF-8; the refusals of
// requests that the page never makes are for scripts, and stay English.

// The whole state, with the page's texts: for a page that loads, or
// after a reload.
edit_response state_answer(edit_server &server)
{
    nlohmann::json state = session_state(server.session, true);
    state["texts"] = page_texts();
    return answer(200, state);
}

edit_response edit(edit_server &server, const edit_request &request)
{
    json body;
    edit_operation op;
    if (!body_object(request, body) || !parse_operation(server.session, body, op))
        return refused(400, "not an edit: see the page's script for the ones there are");
    if (!apply_edit(server.session, op))
        return refused(400, "nothing to undo or redo");
    json state = session_state(server.session, false);
    if (op.kind == edit_kind::add)
        state["added"] = op.glyph;
    return answer(200, state);
}

// {"version": N}: the version of the state that the page shows, so that
// the page saves what the person saw.
edit_response save(edit_server &server, const edit_request &request)
{
    json body;
    long long version = 0;
    if (!body_object(request, body) || !has_members(body, {"version"}) ||
        !integer_in(body["version"], 0, server.session.version, version))
        return refused(400, "a save names the version it saves: {\"version\": N}");
    if (version != server.session.version)
        return answer(409, {{"error", json_utf8_of(_("the font changed since the page showed it"))}, {"stale", true}});
    std::string message;
    switch (save_session(server.session, message)) {
    case save_result::saved:
        return answer(200, session_state(server.session, false));
    case save_result::conflict:
        return answer(409, {{"error", json_utf8_of(message)}, {"conflict", true}});
    case save_result::failed:
        break;
    }
    return answer(500, {{"error", json_utf8_of(message)}});
}

edit_response reload(edit_server &server, const edit_request &request)
{
    json body;
    std::string error;
    if (!body_object(request, body) || !body.empty())
        return refused(400, "a reload takes {}");
    if (!reload_session(server.session, error))
        return answer(500, {{"error", json_utf8_of(error)}});
    return state_answer(server);
}

edit_response quit(edit_server &server, const edit_request &request)
{
    json body;
    if (!body_object(request, body) || !body.empty())
        return refused(400, "quit takes {}");
    server.quit = true;
    return answer(200, json::object());
}

edit_response preview(const edit_server &server, const edit_request &request)
{
    std::string_view text;
    if (!only_value(request.query, "text", false, text))
        return refused(400, "a preview takes one text=");
    return answer(200, preview_glyphs(server.session, text));
}

edit_response api(edit_server &server, const edit_request &request)
{
    if (!token_in_header(server, request))
        return refused(403, "no token, or not this editor's");
    bool get = request.method == "GET";
    if (get && request.path == "/api/font")
        return state_answer(server);
    if (get && request.path == "/api/preview")
        return preview(server, request);
    if (request.method != "POST")
        return refused(405, "no such request");
    if (!origin_allowed(server, request))
        return refused(403, "a request from another site");
    if (request.path == "/api/edit")
        return edit(server, request);
    if (request.path == "/api/save")
        return save(server, request);
    if (request.path == "/api/reload")
        return reload(server, request);
    if (request.path == "/api/quit")
        return quit(server, request);
    return refused(404, "no such request");
}

edit_response page(const edit_server &server, const edit_request &request)
{
    if (!request.path.starts_with('/'))
        return refused(404, "no such page");
    std::string_view name = request.path == "/" ? "index.html" : std::string_view(request.path).substr(1);
    auto file = std::find_if(page_files().begin(), page_files().end(),
                             [name](const page_file &f) { return f.name == name; });
    if (file == page_files().end())
        return refused(404, "no such page");
    if (request.method != "GET")
        return refused(405, "the page is only read");
    if (!token_for_page(server, request))
        return refused(403, "the address lacks the token that dotfont edit printed");
    edit_response response{200, std::string(file->content_type), std::string(file->bytes), {}};
    if (name == "index.html")
        response.headers.emplace_back("Set-Cookie",
                                      cookie_name(server) + "=" + server.token + "; Path=/; HttpOnly; SameSite=Strict");
    return response;
}

// On every answer: nothing kept by caches, no page of another site framing
// this one, the script and style of this page alone.
void add_protection(edit_response &response)
{
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Content-Security-Policy",
                                  "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'none'");
}

} // namespace

edit_response handle_request(edit_server &server, const edit_request &request)
{
    edit_response response;
    if (!host_allowed(server, request))
        response = refused(403, "this editor answers to 127.0.0.1 and localhost alone");
    else if (request.body.size() > request_body_limit)
        response = refused(413, "a request body larger than the editor takes");
    else if (request.path.starts_with("/api/"))
        response = api(server, request);
    else
        response = page(server, request);
    add_protection(response);
    return response;
}
