// SPDX-License-Identifier: MIT
// Descriptors that misbehave on purpose, for the tests of the streams: a
// source that gives a few bytes a read or fails after its bytes, a sink
// that takes a few bytes a write or fails at a chosen byte. They are real
// pipes, sockets and files, so that the streams meet them through the
// platform layer just as dotasm does.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>

// A pipe that a thread fills `per_read` bytes at a time (at most the
// system's atomic pipe write), each only once the pipe is empty again, so
// that no read gets more; then the end of the input.
struct trickling_source {
    int fd = -1; // the reading end; the stream that reads it closes it
    trickling_source(std::string bytes, std::size_t per_read);
    ~trickling_source();
    trickling_source(const trickling_source &) = delete;
    trickling_source &operator=(const trickling_source &) = delete;
    // How many bytes were put in the pipe so far: at most one read's more
    // than were read.
    std::size_t fed() const { return given; }

private:
    int write_end = -1;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> given{0};
    std::thread feeder;
};

// A socket that holds `bytes`, which must fit in its buffer, and whose peer
// is gone with data unread: reads give the bytes, then fail (ECONNRESET).
struct failing_source {
    int fd = -1; // the stream that reads it closes it
    explicit failing_source(std::string_view bytes);
};

// A pipe emptied by a thread but never more than a page at a time in it,
// its writing end non-blocking: a large write is taken in short writes,
// between which the writer waits.
struct draining_sink {
    int fd = -1; // the writing end; the stream that writes it closes it
    draining_sink();
    ~draining_sink();
    draining_sink(const draining_sink &) = delete;
    draining_sink &operator=(const draining_sink &) = delete;
    // Everything written, once the stream has closed fd.
    std::string received();

private:
    int read_end = -1;
    std::atomic<bool> stop{false};
    std::string bytes;
    std::thread drainer;
};

// A new file that can grow to `fail_at` bytes and no further: a write that
// would pass that byte takes what fits, the next one fails (EFBIG). The
// limit holds for the whole process while this lives.
struct size_limited_file {
    int fd = -1; // the stream that writes it closes it
    explicit size_limited_file(std::size_t fail_at);
    ~size_limited_file();
    size_limited_file(const size_limited_file &) = delete;
    size_limited_file &operator=(const size_limited_file &) = delete;
    // What the file holds.
    std::string written() const;

private:
    std::string path;
    rlimit saved_limit{};
    struct sigaction saved_action{};
};
