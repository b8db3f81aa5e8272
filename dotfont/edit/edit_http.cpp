// SPDX-License-Identifier: MIT
// cpp-httplib's requests into the editor's and its answers back; the
// editor's state behind one lock, so that the library's threads take
// their turns.
#include "edit/edit_http.h"

#include "edit/edit_platform.h"
#include "commands/exit_status.h"
#include "output/messages.h"
#include "text/translation.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr const char *loopback = "127.0.0.1";
// A thread holds a kept-alive connection; a browser keeps up to six to a
// server, and a connection beyond the threads waits for one to close.
constexpr std::size_t answering_threads = 8;

edit_request request_of(const httplib::Request &from)
{
    edit_request request{from.method, from.path, {}, {}, from.body};
    for (const auto &[name, value] : from.params)
        request.query.emplace_back(name, value);
    for (const auto &[name, value] : from.headers)
        request.headers.emplace_back(name, value);
    return request;
}

void put_response(const edit_response &from, httplib::Response &to)
{
    to.status = from.status;
    for (const auto &[name, value] : from.headers)
        to.set_header(name, value);
    to.set_content(from.body, from.content_type.c_str());
}

// The port, or -1 when it cannot be had.
int bind(httplib::Server &http, int port)
{
    if (port == 0)
        return http.bind_to_any_port(loopback);
    return http.bind_to_port(loopback, port) ? port : -1;
}

bool print_address(const std::string &url)
{
    return std::fputs((url + "\n").c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

} // namespace

int serve_editor(edit_server &server, int port, bool open_browser)
{
    hold_stop_signals();
    httplib::Server http;
    http.new_task_queue = [] { return new httplib::ThreadPool(answering_threads); };
    http.set_payload_max_length(request_body_limit);
    // An answer's header and body go in two writes: without this the
    // page waited for a delayed acknowledgement, some 40 ms, every time.
    http.set_tcp_nodelay(true);
    http.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, listening_option(), reinterpret_cast<const char *>(&yes), sizeof yes);
    });
    std::mutex lock;
    auto answer = [&server, &lock](const httplib::Request &request, httplib::Response &response) {
        edit_request asked = request_of(request);
        std::lock_guard<std::mutex> held(lock);
        put_response(handle_request(server, asked), response);
    };
    http.Get(".*", answer);
    http.Post(".*", answer);
    http.Put(".*", answer);
    http.Patch(".*", answer);
    http.Delete(".*", answer);
    http.Options(".*", answer);
    server.port = bind(http, port);
    if (server.port < 0) {
        file_error("127.0.0.1:" + std::to_string(port), _("cannot listen there"));
        return exit_trouble;
    }
    std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/?token=" + server.token;
    if (!print_address(url))
        return exit_trouble;
    std::atomic<bool> listening_ended = false;
    std::thread listener([&http, &listening_ended] {
        http.listen_after_bind();
        listening_ended = true;
    });
    // A stop before the listener runs would be lost, and the listener then
    // never end.
    while (!http.is_running() && !listening_ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string error;
    if (open_browser && !open_in_browser(url, error))
        file_error(_("browser"), format_text(_("%s; open the address above"), {error}));
    wait_for_stop([&server, &lock] {
        std::lock_guard<std::mutex> held(lock);
        return server.quit;
    });
    http.stop();
    listener.join();
    return exit_clean;
}
