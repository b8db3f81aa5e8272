// SPDX-License-Identifier: MIT
// The built dotfont edit answering a real HTTP client: the address it
// prints, who it refuses (no token, a wrong one, a wrong Host, a foreign
// Origin, requests too large or malformed) with the file untouched and
// the editor still answering, saving byte for byte, the conflict with a
// file changed on disk, and the ways a run ends.
#include "font_text.h"
#include "test_support.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

namespace {

const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

// A dotfont edit started on font.txt in a scratch directory, and what its
// first line of output says.
struct editor {
    // `start` fills the members below from the first line of output, so the helpers that take an
    // editor need a `start` that succeeded.
    scratch_dir dir;
    started_run run;
    std::string address;
    int port = 0;
    std::string token;

    std::string font() const { return dir.in_work("font.txt"); }
};

// Starts it with `args` after "edit --no-open" (after "edit" alone, with
// `environment`, when `open` is given); the font is copied in first unless
// `font` is empty.
void start(editor &e, const std::string &font, std::vector<std::string> args = {"font.txt"},
           std::optional<std::vector<std::string>> open = std::nullopt)
{
    if (!font.empty())
        write_file(e.font(), font);
    // "edit" goes in front first and "--no-open" then right behind it, so the default arguments
    // become "edit --no-open font.txt". Options of a caller follow these two.
    args.insert(args.begin(), "edit");
    if (!open)
        args.insert(args.begin() + 1, "--no-open");
    e.run = start_dotasm(e.dir, {.args = args, .time_limit = 60, .program = DOTFONT_BINARY,
                                 .environment = open.value_or(std::vector<std::string>{})});
    std::string out;
    // The wait is for the line end and not for just any output, so an address written only in part
    // is never taken. The lambda leaves what it read last in `out`, which the lines below go on
    // with.
    ASSERT_TRUE(comes_true([&] { return (out = read_file(e.run.out_path)).find('\n') != std::string::npos; }))
        << read_file(e.run.err_path);
    e.address = out.substr(0, out.find('\n'));
    std::smatch parts;
    // The whole line has to match: the loopback address, a port and a token of exactly 64
    // lower-case hex digits. `parts` points into `e.address`, so the address must stay as it is
    // until the port and token are copied out.
    ASSERT_TRUE(std::regex_match(e.address, parts, std::regex(R"(http://127\.0\.0\.1:([0-9]+)/\?token=([0-9a-f]{64}))")))
        << e.address;
    e.port = std::stoi(parts[1]);
    e.token = parts[2];
}

// The editor serves until a signal or a quit request ends it, so the signal has to come before the
// wait for its end. The result holds the exit status and the output of the whole run, and a clean
// end by SIGINT or SIGTERM has status 0.
run_result stop(editor &e, int signal = SIGINT)
{
    kill(e.run.pid, signal);
    return finish_dotasm(e.run);
}

// Takes the headers by value and adds the token to the copy, so a caller can pass a list in braces
// and add an Origin or another header to an otherwise accepted request.
httplib::Headers with_token(const editor &e, httplib::Headers headers = {})
{
    headers.emplace("X-Dotfont-Token", e.token);
    return headers;
}

// Connects to the port that `start` read. The read timeout of 10 seconds turns a request that gets
// no answer into a failed result instead of a test that hangs.
httplib::Client client(const editor &e)
{
    httplib::Client http("127.0.0.1", e.port);
    http.set_read_timeout(10);
    return http;
}

// A result without a response must not be dereferenced. It becomes -1, which no HTTP status
// equals, so a comparison with an expected status fails in the ordinary way.
int status_of(const httplib::Result &result)
{
    return result ? result->status : -1;
}

// The editor still answers one who has the token.
void expect_answering(const editor &e)
{
    // A client of its own, so the check opens a new connection and does not depend on the state in
    // which the refused request left the old one.
    httplib::Client http = client(e);
    EXPECT_EQ(status_of(http.Get("/api/font", with_token(e))), 200);
}

struct refused_case {
    const char *name;
    std::string method, path;
    httplib::Headers headers; // "TOKEN" as a value is the editor's token, "PORT" in one its port
    std::string body;
    int status;
};

std::string filled_in(std::string value, const editor &e)
{
    if (value == "TOKEN")
        return e.token;
    // Only the first "PORT" in a value is replaced: with the editor on port 8080, a Host that ends
    // in ":PORT" is sent ending in ":8080". A value without the word is returned as it came.
    if (std::size_t at = value.find("PORT"); at != std::string::npos)
        value.replace(at, 4, std::to_string(e.port));
    return value;
}

std::vector<refused_case> refused_cases()
{
    const std::string token = "TOKEN";
    // A valid edit, so a case that sends it with a bad token, Host or Origin can be refused only
    // for that header. Were the edit let through, it would change the font.
    const std::string edit = R"({"op": "set-rows", "glyph": 33, "rows": [255, 0, 0, 0, 0, 0, 0, 0]})";
    // As long as a real token and made of hex digits, so it is refused for its value and not for
    // its form.
    const std::string wrong_token(64, 'a');
    // Each case aims at one fault. The oversized body is blanks before a valid edit, which JSON
    // allows, so only its size is wrong. The deep nesting is 10,000 bytes, far less than those
    // 70,000, and is refused as JSON with 400. Numbers lie just past a limit where there is one:
    // 256 for a row or a code of one byte, 18446744073709551616 for 64 bits. Glyph 191 is beyond
    // the sample's 158 glyphs.
    return {
        {"NoToken", "GET", "/api/font", {}, "", 403},
        {"NoTokenForTheEdit", "POST", "/api/edit", {}, edit, 403},
        {"NoTokenForThePage", "GET", "/", {}, "", 403},
        {"WrongToken", "POST", "/api/edit", {{"X-Dotfont-Token", wrong_token}}, edit, 403},
        {"WrongTokenForThePage", "GET", "/?token=" + wrong_token, {}, "", 403},
        {"TokenInTheAddressIsNotEnoughForTheApi", "POST", "/api/edit?token=TOKEN", {}, edit, 403},
        {"TokenCutShort", "POST", "/api/edit", {{"X-Dotfont-Token", "0"}}, edit, 403},
        {"ForeignHost", "POST", "/api/edit", {{"X-Dotfont-Token", token}, {"Host", "attacker.example:PORT"}}, edit, 403},
        {"HostWithoutPort", "GET", "/api/font", {{"X-Dotfont-Token", token}, {"Host", "127.0.0.1"}}, "", 403},
        {"HostOfAnotherPort", "GET", "/api/font", {{"X-Dotfont-Token", token}, {"Host", "localhost:1"}}, "", 403},
        {"ForeignOrigin", "POST", "/api/edit", {{"X-Dotfont-Token", token}, {"Origin", "http://attacker.example"}}, edit, 403},
        {"OriginOfAnotherPort", "POST", "/api/save",
         {{"X-Dotfont-Token", token}, {"Origin", "http://127.0.0.1:1"}}, R"({"version": 1})", 403},
        {"OversizedBody", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, std::string(70000, ' ') + edit, 413},
        {"MalformedJson", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "set-rows", "glyph": )", 400},
        {"JsonThatIsNoObject", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, "[1, 2]", 400},
        {"UnknownField", "POST", "/api/edit", {{"X-Dotfont-Token", token}},
         R"({"op": "delete", "glyph": 0, "path": "/etc/passwd"})", 400},
        {"UnknownOperation", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "write"})", 400},
        {"RowOutOfRange", "POST", "/api/edit", {{"X-Dotfont-Token", token}},
         R"({"op": "set-rows", "glyph": 0, "rows": [256, 0, 0, 0, 0, 0, 0, 0]})", 400},
        {"SevenRows", "POST", "/api/edit", {{"X-Dotfont-Token", token}},
         R"({"op": "set-rows", "glyph": 0, "rows": [1, 0, 0, 0, 0, 0, 0]})", 400},
        {"GlyphOutOfRange", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "delete", "glyph": 191})", 400},
        {"NegativeGlyph", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "delete", "glyph": -1})", 400},
        {"CodeOutOfRange", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "add", "code": 256})", 400},
        {"CodeAsText", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, R"({"op": "add", "code": "41"})", 400},
        {"HugeNumber", "POST", "/api/edit", {{"X-Dotfont-Token", token}},
         R"({"op": "add", "code": 18446744073709551616})", 400},
        {"DeepNesting", "POST", "/api/edit", {{"X-Dotfont-Token", token}}, std::string(5000, '[') + std::string(5000, ']'),
         400},
        {"SaveWithoutVersion", "POST", "/api/save", {{"X-Dotfont-Token", token}}, "{}", 400},
        {"SaveOfALaterVersion", "POST", "/api/save", {{"X-Dotfont-Token", token}}, R"({"version": 99})", 400},
        {"EditByGet", "GET", "/api/edit", {{"X-Dotfont-Token", token}}, "", 405},
        {"NoSuchRequest", "POST", "/api/write", {{"X-Dotfont-Token", token}}, "{}", 404},
        {"NoSuchPage", "GET", "/etc/passwd?token=TOKEN", {}, "", 404},
        {"PathUpward", "GET", "/../font.txt?token=TOKEN", {}, "", 404},
    };
}

// Every method but GET is sent as a POST, and a GET drops the body, so a case with another method
// needs a branch here.
httplib::Result send(httplib::Client &http, const std::string &method, const std::string &path,
                     const httplib::Headers &headers, const std::string &body)
{
    if (method == "GET")
        return http.Get(path, headers);
    return http.Post(path, headers, body, "application/json");
}

TEST(EditorHttp, RefusesAndGoesOnWithTheFileUntouched)
{
    editor e;
    std::string sample = read_file(sample_path);
    start(e, sample);
    // One editor takes all the cases in turn, so damage done by one refused request also shows in
    // the cases after it.
    for (const refused_case &test : refused_cases()) {
        SCOPED_TRACE(test.name);
        httplib::Headers headers;
        for (const auto &[name, value] : test.headers)
            headers.emplace(name, filled_in(value, e));
        // A new client for each case, since the server may close the connection after a refusal,
        // as it may with a body that it does not read to the end.
        httplib::Client http = client(e);
        httplib::Result result = send(http, test.method, filled_in(test.path, e), headers, test.body);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, test.status);
        // The font's state is sent under the key "glyphs", so its absence shows that the refusal
        // carries none of it.
        EXPECT_EQ(result->body.find("glyphs"), std::string::npos) << "a refused request gets no font";
        EXPECT_EQ(read_file(e.font()), sample);
        expect_answering(e);
    }
    // The edits refused changed nothing that a save would write.
    httplib::Client http = client(e);
    EXPECT_NE(status_of(http.Get("/api/font", with_token(e))), -1);
    EXPECT_EQ(stop(e).status, 0);
    EXPECT_EQ(read_file(e.font()), sample);
}

TEST(EditorHttp, PageSetsTheCookieThatItsFilesNeed)
{
    editor e;
    start(e, read_file(sample_path));
    httplib::Client http = client(e);
    // The page is the one request here that takes the token from the address. Its script and style
    // sheet are fetched by the browser itself, which adds no header of the page's own, so they
    // rely on the cookie that this answer sets.
    httplib::Result page = http.Get("/?token=" + e.token);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);
    std::string cookie = page->get_header_value("Set-Cookie");
    // Browsers do not keep cookies apart by port. With the port in its name, the cookie of one
    // editor does not replace that of another on the same host.
    EXPECT_EQ(cookie, "dotfont-token-" + std::to_string(e.port) + "=" + e.token + "; Path=/; HttpOnly; SameSite=Strict");
    // Only the part before the first ';' is name and value, which a browser sends back. The rest
    // are attributes for the browser.
    std::string pair = cookie.substr(0, cookie.find(';'));
    // The client keeps no cookies, so each request carries just what is given here. The pair must
    // be found behind another cookie, and the right token under another port's name is refused.
    EXPECT_EQ(status_of(http.Get("/editor.js", {{"Cookie", "other=1; " + pair}})), 200);
    EXPECT_EQ(status_of(http.Get("/editor.css", {{"Cookie", pair}})), 200);
    EXPECT_EQ(status_of(http.Get("/editor.js")), 403);
    EXPECT_EQ(status_of(http.Get("/editor.js", {{"Cookie", "dotfont-token-1=" + e.token}})), 403);
    // The state goes uncompressed: brotli took seconds over a large font's.
    httplib::Result state = http.Get("/api/font", with_token(e, {{"Accept-Encoding", "gzip, deflate, br"}}));
    // The request offers gzip, deflate and br, so the missing Content-Encoding, read as an empty
    // string, is the server's choice.
    ASSERT_EQ(status_of(state), 200);
    EXPECT_EQ(state->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(stop(e).status, 0);
}

// An edit and a save through the API, as the page makes them: the row's
// cells alone change.
TEST(EditorHttp, SaveWritesTheEditedRowAlone)
{
    editor e;
    std::string sample = read_file(sample_path);
    start(e, sample);
    httplib::Client http = client(e);
    httplib::Result edited = http.Post("/api/edit", with_token(e, {{"Origin", "http://localhost:PORT"}}),
                                       R"({"op": "set-rows", "glyph": 0, "rows": [1, 0, 0, 0, 0, 0, 0, 0]})",
                                       "application/json");
    // The Origin above names no port of this editor: refused.
    EXPECT_EQ(status_of(edited), 403);
    edited = http.Post("/api/edit", with_token(e, {{"Origin", "http://localhost:" + std::to_string(e.port)}}),
                       R"({"op": "set-rows", "glyph": 0, "rows": [1, 0, 0, 0, 0, 0, 0, 0]})", "application/json");
    ASSERT_EQ(status_of(edited), 200);
    std::smatch version;
    // The match points into the body of `edited`, so `edited` must not be assigned again before
    // the save below has used the version.
    ASSERT_TRUE(std::regex_search(edited->body, version, std::regex(R"("version":([0-9]+))")));
    // Version 0 is older than the state after the edit. A save must name the version that the
    // client has seen, or it is refused with 409 and writes nothing.
    EXPECT_EQ(status_of(http.Post("/api/save", with_token(e), "{\"version\": 0}", "application/json")), 409);
    EXPECT_EQ(read_file(e.font()), sample);
    EXPECT_EQ(status_of(http.Post("/api/save", with_token(e), "{\"version\": " + version[1].str() + "}",
                                  "application/json")),
              200);
    std::string expected = sample;
    // Row value 1 has only its lowest bit set, and that bit is the leftmost cell: the two bytes
    // after the first line end, where the first row begins, become a dot. The other rows are sent
    // as 0 and stay as they were, byte for byte.
    expected.replace(expected.find("\r\n") + 2, 2, "\x81\x97");
    EXPECT_EQ(read_file(e.font()), expected);
    EXPECT_EQ(stop(e, SIGTERM).status, 0);
}

TEST(EditorHttp, FileChangedOnDiskIsNotOverwritten)
{
    editor e;
    start(e, read_file(sample_path));
    httplib::Client http = client(e);
    // Any edit would do. It leaves the editor with an unsaved change and a version that a save
    // would otherwise accept.
    httplib::Result edited = http.Post("/api/edit", with_token(e), R"({"op": "delete", "glyph": 5})", "application/json");
    ASSERT_EQ(status_of(edited), 200);
    std::smatch version;
    ASSERT_TRUE(std::regex_search(edited->body, version, std::regex(R"("version":([0-9]+))")));
    const std::string elsewhere = glyph_of_code(0x41) + "\x1A";
    write_file(e.font(), elsewhere);
    // The version is the current one, so this 409 comes from the file on disk alone. The
    // "conflict" field tells the page so.
    httplib::Result saved =
        http.Post("/api/save", with_token(e), "{\"version\": " + version[1].str() + "}", "application/json");
    ASSERT_EQ(status_of(saved), 409);
    EXPECT_NE(saved->body.find("\"conflict\":true"), std::string::npos);
    EXPECT_EQ(read_file(e.font()), elsewhere);
    // Reloaded, the editor holds what the disk holds, saved.
    httplib::Result reloaded = http.Post("/api/reload", with_token(e), "{}", "application/json");
    ASSERT_EQ(status_of(reloaded), 200);
    EXPECT_NE(reloaded->body.find("\"unsaved\":false"), std::string::npos);
    // Code 65 is 0x41, the one glyph of the file written from outside. The deletion that was not
    // saved is gone with the old font.
    EXPECT_NE(reloaded->body.find("\"glyphs\":[{\"code\":65,"), std::string::npos);
    EXPECT_EQ(stop(e).status, 0);
}

// An edit's answer holds the glyphs that it changed, and the diagnostics
// only when they changed; the whole state comes when the glyphs' codes or
// lines change. Sent whole, a font of 10,000 glyphs is megabytes at every
// dot.
TEST(EditorHttp, EditAnswerHoldsWhatChangedAlone)
{
    editor e;
    std::string font = read_file(sample_path);
    // From the header of :42, four line ends lead past the header and rows 0 to 2, to the first
    // byte of row 3. Only the second byte of its first cell is then changed, so the cell stays two
    // bytes wide.
    std::size_t row_3 = font.find(":42\r\n");
    for (int line = 0; line < 4; line++)
        row_3 = font.find('\n', row_3) + 1;
    font[row_3 + 1] = '\x9B'; // a '○', no dot: check warns about :42
    start(e, font);
    httplib::Client http = client(e);
    // Without a response it returns an empty object, in which a missing key reads as null, so the
    // comparisons after it fail without a null result being dereferenced.
    auto post = [&](const std::string &path, const std::string &body) {
        httplib::Result result = http.Post(path, with_token(e), body, "application/json");
        EXPECT_EQ(status_of(result), 200);
        return result ? nlohmann::json::parse(result->body) : nlohmann::json::object();
    };
    httplib::Result loaded = http.Get("/api/font", with_token(e));
    ASSERT_EQ(status_of(loaded), 200);
    nlohmann::json whole = nlohmann::json::parse(loaded->body);
    ASSERT_EQ(whole["glyphs"].size(), 158u);
    ASSERT_EQ(whole["diagnostics"].size(), 1u);
    // Position 1 is code 0x21 and the codes run on from there, so :42 is at 0x42 - 0x21 + 1 = 34.
    EXPECT_EQ(whole["glyphs"][34]["warned"], true);

    nlohmann::json toggled = post("/api/edit", R"({"op": "set-rows", "glyph": 1, "rows": [9, 8, 8, 8, 8, 0, 8, 0]})");
    // "since" names the version that the changes build on. A page that holds this version can
    // apply them; each answer below links to the one before it in the same way.
    EXPECT_EQ(toggled["since"], whole["version"]);
    EXPECT_EQ(toggled["changed"], nlohmann::json::parse(
        R"([{"position": 1, "code": 33, "rows": [9, 8, 8, 8, 8, 0, 8, 0], "lines": [11, 12, 13, 14, 15, 16, 17, 18, 19],
             "warned": false}])"));
    // The two absences mean different things: no "glyphs" says that this is not the whole state,
    // no "diagnostics" that the list is still the one sent before.
    EXPECT_FALSE(toggled.contains("glyphs"));
    EXPECT_FALSE(toggled.contains("diagnostics"));

    // :42's row drawn anew: the cell that was no dot goes, and the warning.
    nlohmann::json redrawn = post("/api/edit", R"({"op": "set-rows", "glyph": 34, "rows": [0, 0, 0, 0, 0, 0, 0, 0]})");
    EXPECT_EQ(redrawn["since"], toggled["version"]);
    ASSERT_EQ(redrawn["changed"].size(), 1u);
    EXPECT_EQ(redrawn["changed"][0]["position"], 34);
    EXPECT_EQ(redrawn["changed"][0]["warned"], false);
    // An empty array and not a missing key: the list has changed and now holds nothing. Left out,
    // it would tell the page to keep the old warning.
    EXPECT_EQ(redrawn["diagnostics"], nlohmann::json::array());

    nlohmann::json undone = post("/api/edit", R"({"op": "undo"})");
    // Undo brings back the cell's own bytes and not just dots: the '○' has no place in a row's
    // number, yet its warning returns exactly as it was.
    ASSERT_EQ(undone["changed"].size(), 1u);
    EXPECT_EQ(undone["changed"][0]["warned"], true);
    EXPECT_EQ(undone["diagnostics"], whole["diagnostics"]);

    // Every glyph after the deleted one moves down by a position, so changes listed by position
    // would not do and the whole state is sent.
    nlohmann::json deleted = post("/api/edit", R"({"op": "delete", "glyph": 0})");
    EXPECT_EQ(deleted["glyphs"].size(), 157u);
    EXPECT_FALSE(deleted.contains("changed"));
    EXPECT_EQ(deleted["diagnostics"].size(), 1u);
    EXPECT_EQ(stop(e).status, 0);
}

// A glyph whose warning comes or goes by another's drawing is in the
// answer too: with the last dot of the file cleared, check warns at the
// first glyph's first row.
TEST(EditorHttp, EditAnswerHoldsTheGlyphsWhoseWarningChanged)
{
    editor e;
    const std::array<std::string_view, 8> blank = {"........", "........", "........", "........",
                                                   "........", "........", "........", "........"};
    // The only dot of the file is in the second glyph, so clearing it leaves a font without dots
    // while the first glyph is not touched.
    std::array<std::string_view, 8> one_dot = blank;
    one_dot[0] = "#.......";
    start(e, glyph(":41", blank) + glyph(":42", one_dot) + "\x1A");
    httplib::Client http = client(e);
    ASSERT_EQ(status_of(http.Get("/api/font", with_token(e))), 200);
    httplib::Result cleared = http.Post("/api/edit", with_token(e),
                                        R"({"op": "set-rows", "glyph": 1, "rows": [0, 0, 0, 0, 0, 0, 0, 0]})",
                                        "application/json");
    ASSERT_EQ(status_of(cleared), 200);
    nlohmann::json answer = nlohmann::json::parse(cleared->body);
    // Two entries for one redrawn glyph, in order of position: glyph 0 only because it now carries
    // the warning, glyph 1 because its rows changed.
    ASSERT_EQ(answer["changed"].size(), 2u);
    EXPECT_EQ(answer["changed"][0]["position"], 0);
    EXPECT_EQ(answer["changed"][0]["warned"], true);
    EXPECT_EQ(answer["changed"][1]["position"], 1);
    ASSERT_EQ(answer["diagnostics"].size(), 1u);
    EXPECT_EQ(answer["diagnostics"][0]["name"], "no-dots");
    EXPECT_EQ(stop(e).status, 0);
}

// The version of the state in an answer.
std::string version_in(const httplib::Result &answer)
{
    // Takes the first version number in the body, or an empty string if there is none. The answer
    // is dereferenced, so callers check its status first.
    std::smatch version;
    std::regex_search(answer->body, version, std::regex(R"("version":([0-9]+))"));
    return version[1];
}

// Saved through dotfont's output policy: a read-only file is refused, and
// a file's permissions are kept.
TEST(EditorHttp, SaveKeepsTheModeAndRefusesAReadOnlyFile)
{
    for (mode_t mode : {0444, 0640}) {
        // The trace shows the mode in decimal: 292 is 0444 and 416 is 0640.
        SCOPED_TRACE(mode);
        editor e;
        std::string sample = read_file(sample_path);
        start(e, sample);
        // Changed only once the editor runs, so the font was loaded while it could still be
        // written and the mode matters to the save alone.
        ASSERT_EQ(chmod(e.font().c_str(), mode), 0);
        httplib::Client http = client(e);
        httplib::Result edited =
            http.Post("/api/edit", with_token(e), R"({"op": "delete", "glyph": 0})", "application/json");
        ASSERT_EQ(status_of(edited), 200);
        httplib::Result saved =
            http.Post("/api/save", with_token(e), "{\"version\": " + version_in(edited) + "}", "application/json");
        struct stat st {};
        ASSERT_EQ(stat(e.font().c_str(), &st), 0);
        // The mask drops the file type from the mode and keeps the permission bits with setuid,
        // setgid and sticky.
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (mode == 0444) {
            EXPECT_EQ(status_of(saved), 500);
            EXPECT_EQ(read_file(e.font()), sample);
        } else {
            EXPECT_EQ(status_of(saved), 200);
            // Deleting glyph 0 takes out everything up to the header of the next glyph, :21, and
            // leaves the rest of the file as it was.
            EXPECT_EQ(read_file(e.font()), sample.substr(sample.find(":21")));
        }
        // Neither the refused save nor the one that succeeds leaves a second file beside the font.
        EXPECT_EQ(list_dir(e.dir.work()), std::vector<std::string>{"font.txt"});
        EXPECT_EQ(stop(e).status, 0);
    }
}

TEST(EditorHttp, QuitFromThePageEndsTheRunCleanly)
{
    editor e;
    start(e, read_file(sample_path));
    httplib::Client http = client(e);
    // The answer has to reach the client before the editor ends, so quitting must not cut off its
    // own request. No signal is sent after it.
    EXPECT_EQ(status_of(http.Post("/api/quit", with_token(e), "{}", "application/json")), 200);
    run_result run = finish_dotasm(e.run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

// A port that is free now.
int free_port()
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in `address` is 0, which asks the kernel to choose a free one. `getsockname` then
    // reads the choice back, and closing the socket releases it for the editor.
    bind(probe, reinterpret_cast<sockaddr *>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

// The listening socket, as the kernel lists it: 127.0.0.1 alone.
TEST(EditorHttp, ListensOnLoopbackAloneOnTheGivenPort)
{
    int port = free_port();
    editor e;
    start(e, read_file(sample_path), {"--port", std::to_string(port), "font.txt"});
    EXPECT_EQ(e.port, port);
    std::ifstream tcp("/proc/net/tcp");
    char hex_port[8];
    // The kernel lists ports as four upper-case hex digits, so 8080 has to be looked for as
    // "1F90".
    std::snprintf(hex_port, sizeof hex_port, "%04X", port);
    std::vector<std::string> listening;
    for (std::string line; std::getline(tcp, line);) {
        std::smatch parts;
        // A remote address of zeros and state 0A mark a listening socket, so connections on the
        // same port are not counted.
        if (std::regex_search(line, parts, std::regex(R"(^\s*\d+: ([0-9A-F]{8}):([0-9A-F]{4}) 00000000:0000 0A)")) &&
            parts[2] == hex_port)
            listening.push_back(parts[1]);
    }
    EXPECT_EQ(listening, std::vector<std::string>{"0100007F"});
    // Started without --port while the first still runs, so it must find a port of its own. Its
    // token has to differ, or the address of one editor would open the other.
    editor other;
    start(other, read_file(sample_path));
    EXPECT_NE(other.token, e.token);
    EXPECT_EQ(stop(other).status, 0);
    EXPECT_EQ(stop(e).status, 0);
}

// The browser is started with the address as one argument, no shell
// between: an xdg-open of the test's own, first on the PATH, writes down
// the arguments it gets.
TEST(EditorHttp, BrowserGetsTheAddressAsItsOneArgument)
{
    editor e;
    std::string bin = e.dir.root + "/bin", record = e.dir.root + "/xdg-open arguments";
    std::filesystem::create_directory(bin);
    // The script writes one line for each argument, so an address that was split, or an argument
    // too many, gives further lines. The space in the record's name is why its path is quoted.
    write_file(bin + "/xdg-open", "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > \"" + record + "\"\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // An environment is given, so `start` leaves out "--no-open" and the editor does start a
    // browser. The usual folders stay behind `bin` on the PATH for what the script itself needs.
    start(e, read_file(sample_path), {"font.txt"}, std::vector<std::string>{"PATH=" + bin + ":/usr/bin:/bin"});
    // The address may be printed before the browser has run, so the record needs a wait of its
    // own, until its first line is complete.
    ASSERT_TRUE(comes_true([&] { return read_file(record).find('\n') != std::string::npos; }));
    EXPECT_EQ(read_file(record), e.address + "\n");
    run_result run = stop(e);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

TEST(EditorHttp, CommandLinesThatAreRefused)
{
    struct refused_command {
        const char *name;
        std::vector<std::string> args;
        std::string error;
    };
    // Port 65536 is one more than 16 bits hold. Each error ends with the pointer to the help, and
    // the whole text is compared.
    const std::vector<refused_command> cases = {
        {"FromOverAnExistingFont", {"edit", "--no-open", "--from", sample_path, "font.txt"},
         "dotfont edit: 'font.txt' exists: --from starts a new font only\nTry 'dotfont edit --help'.\n"},
        {"StandardInput", {"edit", "-"},
         "dotfont edit: the editor saves to a file: standard input cannot be edited\nTry 'dotfont edit --help'.\n"},
        {"PortOutOfRange", {"edit", "--port", "65536", "font.txt"},
         "dotfont edit: --port takes a port from 1 to 65535, not '65536'\nTry 'dotfont edit --help'.\n"},
        {"NoFont", {"edit"}, "dotfont edit: no font source given\nTry 'dotfont edit --help'.\n"},
    };
    for (const refused_command &test : cases) {
        SCOPED_TRACE(test.name);
        scratch_dir dir;
        // The font exists in every case, which the --from case needs to be refused. Its content is
        // no font, so a command that went on to rewrite it would show below.
        write_file(dir.in_work("font.txt"), "x");
        run_result run = run_dotasm(dir, {.args = test.args, .program = DOTFONT_BINARY});
        EXPECT_EQ(run.status, 2);
        // No address was printed, so the command was refused before it began to serve.
        EXPECT_EQ(run.console, "");
        EXPECT_EQ(run.errors, test.error);
        EXPECT_EQ(read_file(dir.in_work("font.txt")), "x");
    }
}

} // namespace
