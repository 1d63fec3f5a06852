/*
 * Makes outgoing TCP connections over non-blocking sockets. connectTcp resolves the host, tries
 * its addresses in turn and moves the first one that connects into the caller's Connection, which
 * then owns the descriptor. Waiting is kept apart from moving bytes: a wait lasts up to a second,
 * while send and receive return at once, with a count of 0 when nothing could move. A caller can
 * therefore alternate between them and look for a cancellation in between.
 */
#include "platform/Network.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace quarnell::platform {

namespace {

int fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

Status errorOf(int error) {
    return {Failure::Other, std::strerror(error)};
}

// Polls for at most 1000 ms; a signal counts as NotYet. Yes also covers an error or hang-up on the
// socket, which shows only in the call that follows.
Ready waitFor(std::intptr_t handle, short events) {
    pollfd watch{fd(handle), events, 0};
    const int ready = ::poll(&watch, 1, 1000);
    if (ready < 0) return errno == EINTR ? Ready::NotYet : Ready::Failed;
    return ready == 0 ? Ready::NotYet : Ready::Yes;
}

}  // namespace

Connection::~Connection() {
    if (isOpen()) ::close(fd(handle_));
}

Connection::Connection(Connection&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

// The descriptor held before goes to `other` and is closed when that one goes.
Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

Ready Connection::waitToSend() {
    return waitFor(handle_, POLLOUT);
}

Ready Connection::waitToReceive() {
    return waitFor(handle_, POLLIN);
}

Status Connection::send(const char* bytes, std::size_t size, std::size_t& sent) {
    sent = 0;
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; the default SIGPIPE
    // would end the process.
    const ssize_t n = ::send(fd(handle_), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
        sent = static_cast<std::size_t>(n);
        return {};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {};
    return errorOf(errno);
}

Status Connection::receive(char* buffer, std::size_t size, std::size_t& got, bool& closed) {
    got = 0;
    closed = false;
    const ssize_t n = ::recv(fd(handle_), buffer, size, MSG_DONTWAIT);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return {};
    }
    // The peer has finished sending. A size of 0 would look the same, so ask for at least one
    // byte.
    if (n == 0) {
        closed = true;
        return {};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {};
    return errorOf(errno);
}

void Connection::endSending() {
    ::shutdown(fd(handle_), SHUT_WR);
}

// SIOCOUTQ counts the bytes sent here that the peer has not yet acknowledged; -1 means the count
// is not to be had.
long Connection::unacknowledged() const {
    int pending = 0;
    return ::ioctl(fd(handle_), SIOCOUTQ, &pending) == 0 ? pending : -1;
}

Status connectTcp(const std::string& host, int port, int limitSeconds, const std::function<bool()>& cancelled,
                  Connection& connection) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int failed = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failed != 0)
        return {Failure::NotFound, ::gai_strerror(failed)};
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    Status failure(Failure::Other, "no address of the host could be used");
    for (const addrinfo* at = found; at; at = at->ai_next) {
        Connection attempt;
        const int socket =
            ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (socket < 0) {
            failure = errorOf(errno);
            continue;
        }
        // Owned from here on, so every way out of this round closes the socket unless it was moved
        // to the caller.
        attempt.handle_ = socket;
        if (::connect(socket, at->ai_addr, at->ai_addrlen) == 0) {
            connection = std::move(attempt);
            return {};
        }
        if (errno != EINPROGRESS) {
            failure = errorOf(errno);
            continue;
        }
        for (int waited = 0;; ++waited) {
            // A cancelled attempt returns ok with `connection` untouched, so ok alone does not
            // prove a connection.
            if (cancelled && cancelled()) return {};
            // The limit holds for each address: with 10 seconds and two silent addresses the call
            // takes about 20.
            if (waited >= limitSeconds) {
                failure = {Failure::Other, "no answer within " + std::to_string(limitSeconds) + " seconds"};
                break;
            }
            const Ready ready = attempt.waitToSend();
            if (ready == Ready::Failed) {
                failure = errorOf(errno);
                break;
            }
            if (ready == Ready::NotYet) continue;
            // A writable socket only says that the attempt is over; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) {
                connection = std::move(attempt);
                return {};
            }
            failure = errorOf(error);
            break;
        }
    }
    // With several addresses, the failure of the last one tried is reported.
    return failure;
}

}  // namespace quarnell::platform
