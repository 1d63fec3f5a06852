#pragma once
// The network part of the seam to the operating system: one TCP connection
// to a printer's own port, for jobs sent to a printer with no print-server
// queue between. platform/posix/Network.cpp implements it over BSD sockets,
// platform/win32/Network.cpp over Winsock. Nothing here throws.
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quarnell::platform {

enum class Ready { Yes, NotYet, Failed };

// A connected socket, owned: closed when it goes. Every wait lasts at most
// about a second, so that the caller can poll its cancel flag and count the
// seconds a silent peer keeps it waiting.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return handle_ != kClosed; }
    // Waits up to a second until bytes can be sent (or received).
    Ready waitToSend();
    Ready waitToReceive();
    // Sends what the system takes now, without waiting: `sent` bytes (0 when
    // it takes none yet).
    Status send(const char* bytes, std::size_t size, std::size_t& sent);
    // Takes what has come, without waiting: `got` bytes; `closed` when the
    // peer has closed its side.
    Status receive(char* buffer, std::size_t size, std::size_t& got, bool& closed);
    // No more bytes from us (the peer reads the end of the data).
    void endSending();
    // Bytes sent but not yet acknowledged by the peer; -1 when the system
    // cannot tell.
    long unacknowledged() const;

private:
    friend Status connectTcp(const std::string& host, int port, int limitSeconds,
                             const std::function<bool()>& cancelled, Connection& connection);
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
};

// Connects to host:port (a name or an address), trying each of its addresses
// for at most limitSeconds; `cancelled` is asked every second and ends the
// attempt (the Status is then ok and the connection not open). The reason of
// a failure is the system's words ("Connection refused") or the name
// lookup's; an unknown host is NotFound.
Status connectTcp(const std::string& host, int port, int limitSeconds, const std::function<bool()>& cancelled,
                  Connection& connection);

}  // namespace quarnell::platform
