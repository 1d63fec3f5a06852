#pragma once
// A named pipe for a test of "never waits on a pipe": it is made at path, and
// a watchdog opens its writing end once `limit` has passed, which lets a reader
// that waits on it go on (it then reads nothing). So a program that does wait
// makes the test fail (blocked()) instead of hanging it. Header only.
#ifndef _WIN32  // Windows has no FIFO at a file name
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quarnell::testing {

class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(10))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("Cannot make the pipe \"" + path_ + "\"");
        watchdog_ = std::thread([this, limit] {
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!done_ && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Keeps opening until the reader has gone: it may come to the pipe later.
            while (!done_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    blocked_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoGuard() { stop(); }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Ends the watch; true when a reader had to be let go.
    bool blocked() {
        stop();
        return blocked_;
    }

private:
    void stop() {
        done_ = true;
        if (watchdog_.joinable()) watchdog_.join();
    }
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> blocked_{false};
    std::thread watchdog_;
};

}  // namespace quarnell::testing
#endif
