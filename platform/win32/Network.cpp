/*
 * Opens TCP connections and moves bytes over them through Winsock. connectTcp resolves the host,
 * tries its addresses in turn and hands over the first socket that connects. That socket is
 * non-blocking, so send and receive may succeed without moving a byte, and waitToSend and
 * waitToReceive tell when another try is worthwhile. A Connection owns its socket and closes it
 * when destroyed.
 */
#include "platform/Network.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quarnell::platform {

namespace {

SOCKET socketOf(std::intptr_t handle) {
    return static_cast<SOCKET>(handle);
}

// Winsock is started once for the process, on first use.
bool winsockStarted() {
    // A local static is initialised once even with several threads; a failed start is remembered
    // and not tried again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

Status errorOf(int error) {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The system allocates the text, so it is copied before LocalFree. The loop below then cuts
    // the closing period and line break.
    std::string reason = text ? text : "Winsock error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return {Failure::Other, reason};
}

// Waits one second at most, which connectTcp relies on to count its limit. Yes also covers an
// error or hang-up on the socket, so the next call on it has to find out which.
Ready waitFor(std::intptr_t handle, short events) {
    WSAPOLLFD watch{socketOf(handle), events, 0};
    const int ready = WSAPoll(&watch, 1, 1000);
    if (ready == SOCKET_ERROR) return Ready::Failed;
    return ready == 0 ? Ready::NotYet : Ready::Yes;
}

}  // namespace

Connection::~Connection() {
    if (isOpen()) closesocket(socketOf(handle_));
}

Connection::Connection(Connection&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

// Swapping leaves the old socket with other, whose destructor closes it.
Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

Ready Connection::waitToSend() {
    return waitFor(handle_, POLLWRNORM);
}

Ready Connection::waitToReceive() {
    return waitFor(handle_, POLLRDNORM);
}

Status Connection::send(const char* bytes, std::size_t size, std::size_t& sent) {
    sent = 0;
    // The cap of 1 MiB keeps the size within int; sent tells the caller how far to advance.
    const int n = ::send(socketOf(handle_), bytes, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    if (n >= 0) {
        sent = static_cast<std::size_t>(n);
        return {};
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK || error == WSAEINTR) return {};
    return errorOf(error);
}

// Success has three forms: got above 0 is data, closed means the peer has finished sending, and
// neither means nothing has arrived yet. Ask for at least one byte, since a result of 0 is taken
// as the end.
Status Connection::receive(char* buffer, std::size_t size, std::size_t& got, bool& closed) {
    got = 0;
    closed = false;
    const int n =
        ::recv(socketOf(handle_), buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return {};
    }
    if (n == 0) {
        closed = true;
        return {};
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK || error == WSAEINTR) return {};
    return errorOf(error);
}

// Ends only the sending half: the peer sees the end of the data, and receive still works.
void Connection::endSending() {
    ::shutdown(socketOf(handle_), SD_SEND);
}

long Connection::unacknowledged() const {
    return -1;  // Winsock does not tell
}

Status connectTcp(const std::string& host, int port, int limitSeconds, const std::function<bool()>& cancelled,
                  Connection& connection) {
    if (!winsockStarted()) return {Failure::Other, "the network (Winsock) could not be started"};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int failed = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failed != 0) {
        Status reason = errorOf(failed);
        return {Failure::NotFound, reason.reason()};
    }
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);
    // Each failed address overwrites this, so the caller learns the reason of the last one.
    Status failure(Failure::Other, "no address of the host could be used");
    for (const addrinfo* at = found; at; at = at->ai_next) {
        const SOCKET socket = ::socket(at->ai_family, at->ai_socktype, at->ai_protocol);
        if (socket == INVALID_SOCKET) {
            failure = errorOf(WSAGetLastError());
            continue;
        }
        // Owns the socket from here, so leaving this round without success closes it.
        Connection attempt;
        attempt.handle_ = static_cast<std::intptr_t>(socket);
        u_long nonBlocking = 1;
        // Has to come before connect, which then returns at once with WSAEWOULDBLOCK instead of
        // blocking past the limit and the cancel check.
        ioctlsocket(socket, FIONBIO, &nonBlocking);
        if (::connect(socket, at->ai_addr, static_cast<int>(at->ai_addrlen)) == 0) {
            connection = std::move(attempt);
            return {};
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            failure = errorOf(WSAGetLastError());
            continue;
        }
        // Each unanswered round takes about a second: a limit of 3 polls at waited 0, 1 and 2 and
        // gives up at 3. The limit applies to each address anew.
        for (int waited = 0;; ++waited) {
            // Cancelling returns the same status as success but leaves connection untouched.
            if (cancelled && cancelled()) return {};
            if (waited >= limitSeconds) {
                failure = {Failure::Other, "no answer within " + std::to_string(limitSeconds) + " seconds"};
                break;
            }
            const Ready ready = attempt.waitToSend();
            if (ready == Ready::Failed) {
                failure = errorOf(WSAGetLastError());
                break;
            }
            if (ready == Ready::NotYet) continue;
            // Being ready to send does not prove a connection: a refused attempt can end the wait
            // too, and SO_ERROR tells them apart.
            int error = 0;
            int length = sizeof error;
            getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
            if (error == 0) {
                connection = std::move(attempt);
                return {};
            }
            failure = errorOf(error);
            break;
        }
    }
    return failure;
}

}  // namespace quarnell::platform
