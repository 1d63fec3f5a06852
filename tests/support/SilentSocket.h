#pragma once
// A print server that takes every connection and never answers: a local
// socket of the test's own that listens and reads nothing, so every request
// sent to it waits. While it lives, CUPS_SERVER names it (the previous value
// comes back at the end). No Qt.
#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <string>

#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarnell::test {

class SilentSocket {
public:
    SilentSocket() : path_(folder_.path() + "silent.sock") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.size() >= sizeof address.sun_path) throw std::runtime_error("SilentSocket: path too long");
        ::memcpy(address.sun_path, path_.c_str(), path_.size());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0)
            throw std::runtime_error("SilentSocket: cannot listen on " + path_);
        if (const char* old = ::getenv("CUPS_SERVER")) {
            hadServer_ = true;
            oldServer_ = old;
        }
        ::setenv("CUPS_SERVER", path_.c_str(), 1);
    }
    ~SilentSocket() {
        if (hadServer_)
            ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        ::close(listener_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    const std::string& path() const { return path_; }

private:
    quarnell::testing::TempFolder folder_{"quarnell-silent"};
    std::string path_;
    int listener_ = -1;
    bool hadServer_ = false;
    std::string oldServer_;
};

}  // namespace quarnell::test
