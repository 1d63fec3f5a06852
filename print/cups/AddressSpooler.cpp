#include "print/cups/AddressSpooler.h"

#include "io/FilePtr.h"
#include "print/cups/CupsConnection.h"

#include <cups/cups.h>

#include <linux/sockios.h>
#include <netdb.h>
#include <unistd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <utility>
#include <memory>
#include <vector>

namespace quarnell {

namespace {

using Status = SpoolResult::Status;

constexpr std::size_t PieceSize = 16384;
constexpr const char* JobTitle = "Quarnell";
constexpr const char* PclFormat = "application/vnd.hp-pcl";
constexpr const char* OctetFormat = "application/octet-stream";
constexpr const char* PdfFormat = "application/pdf";

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

SpoolResult result(Status status, const PrinterAddress& address, const std::string& reason = {}) {
    SpoolResult spooled;
    spooled.status = status;
    spooled.printer = address.text;
    spooled.reason = reason;
    return spooled;
}

SpoolResult fileFailure(const PrinterAddress& address, const std::string& path, int error) {
    SpoolResult spooled = result(Status::FileError, address, std::strerror(error));
    spooled.file = path;
    return spooled;
}

// The file, read piece by piece.
class PieceReader {
public:
    PieceReader(const std::string& path)
        : path_(path), file_(std::fopen(path.c_str(), "rb")), piece_(PieceSize) {}
    bool opened() const { return file_ != nullptr; }
    // Reads the next piece; false at the end or on an error (see failed()).
    bool next() {
        count_ = std::fread(piece_.data(), 1, piece_.size(), file_.get());
        if (std::ferror(file_.get())) error_ = errno;
        return count_ > 0 && error_ == 0;
    }
    const char* data() const { return piece_.data(); }
    std::size_t size() const { return count_; }
    int error() const { return error_; }

private:
    std::string path_;
    FilePtr file_;
    std::vector<char> piece_;
    std::size_t count_ = 0;
    int error_ = 0;
};

std::string uriOf(const PrinterAddress& address) {
    char uri[1024];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri,
                    address.kind == PrinterAddress::Kind::Ipps ? "ipps" : "ipp", nullptr,
                    address.host.c_str(), address.port, address.resource.c_str());
    return uri;
}

std::string keywordsOf(ipp_t* response, const char* name) {
    std::string text;
    if (ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO))
        for (int i = 0; i < ippGetCount(attr); ++i) {
            if (const char* value = ippGetString(attr, i, nullptr)) {
                if (!text.empty()) text += ", ";
                text += value;
            }
        }
    return text;
}

bool listed(ipp_t* response, const char* name, const char* value) {
    ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
    return attr && ippContainsString(attr, value);
}

// A socket that closes when it goes.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Connects to host:port, trying each of its addresses, each for at most
// limitSeconds; the cancel flag is seen within a second. An invalid socket
// with `error` ("Connection refused", the name lookup's own words, ...) when
// none takes the connection.
Socket connectTo(const PrinterAddress& address, int limitSeconds, const std::atomic<bool>* cancel,
                 std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (const int failed = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        error = "the printer's host \"" + address.host + "\" is not known (" + ::gai_strerror(failed) + ")";
        return Socket();
    }
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    error = "no address of \"" + address.host + "\" could be used";
    for (const addrinfo* at = found; at; at = at->ai_next) {
        Socket attempt(
            ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol));
        if (attempt.fd() < 0) {
            error = std::strerror(errno);
            continue;
        }
        if (::connect(attempt.fd(), at->ai_addr, at->ai_addrlen) == 0) return attempt;
        if (errno != EINPROGRESS) {
            error = std::strerror(errno);
            continue;
        }
        for (int waited = 0;; ++waited) {
            if (cancel && cancel->load()) {
                error.clear();
                return Socket();
            }
            if (waited >= limitSeconds) {
                error = "no answer within " + std::to_string(limitSeconds) + " seconds";
                break;
            }
            pollfd watch{attempt.fd(), POLLOUT, 0};
            const int ready = ::poll(&watch, 1, 1000);
            if (ready < 0 && errno != EINTR) {
                error = std::strerror(errno);
                break;
            }
            if (ready <= 0) continue;
            int failure = 0;
            socklen_t length = sizeof failure;
            ::getsockopt(attempt.fd(), SOL_SOCKET, SO_ERROR, &failure, &length);
            if (failure == 0) return attempt;
            error = std::strerror(failure);
            break;
        }
    }
    return Socket();
}

SpoolResult ippJob(const PrinterAddress& address, PieceReader& reader, const std::string& path,
                   DocumentFormat format, const std::atomic<bool>* cancel, int silentLimitSeconds) {
    const bool secure = address.kind == PrinterAddress::Kind::Ipps;
    CupsConnection connection(address.host, address.port,
                              secure ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, "the printer",
                              cancel, silentLimitSeconds);
    if (!connection.http()) {
        // libcups words a refused connection as "Host is down": ask once more
        // ourselves for the real reason.
        std::string refused;
        connectTo(address, std::min(silentLimitSeconds, 5), cancel, refused);
        if (cancel && cancel->load()) return result(Status::Cancelled, address);
        return result(
            Status::Unreachable, address,
            "the printer does not answer (" + (refused.empty() ? connection.connectError() : refused) + ")");
    }
    const std::string uri = uriOf(address);
    const char* resource = address.resource.c_str();

    // What the printer takes, and whether it takes jobs now.
    ipp_t* ask = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(ask, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(ask, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"document-format-supported", "printer-is-accepting-jobs",
                                         "printer-state-reasons"};
    ippAddStrings(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const IppPtr printer(cupsDoRequest(connection.http(), ask, resource));
    if (connection.cancelled()) return result(Status::Cancelled, address);
    if (!printer || cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST) {
        const Status status =
            cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Status::PrinterMissing : Status::Unreachable;
        return result(status, address, connection.failureReason());
    }
    connection.answered();
    if (ipp_attribute_t* accepting =
            ippFindAttribute(printer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        accepting && !ippGetBoolean(accepting, 0)) {
        const std::string reasons = keywordsOf(printer.get(), "printer-state-reasons");
        return result(Status::JobRefused, address,
                      "the printer is not accepting jobs" + (reasons.empty() ? "" : " (" + reasons + ")"));
    }
    const char* documentFormat = OctetFormat;
    if (format == DocumentFormat::Pdf) {
        if (!listed(printer.get(), "document-format-supported", PdfFormat))
            return result(Status::DocumentRefused, address, "the printer does not take PDF documents");
        documentFormat = PdfFormat;
    } else if (listed(printer.get(), "document-format-supported", PclFormat)) {
        documentFormat = PclFormat;
    }
    if (!reader.next()) {
        if (reader.error() != 0) return fileFailure(address, path, reader.error());
        return result(Status::Ok, address);  // nothing to print: no job
    }

    ipp_t* job = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, JobTitle);
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, documentFormat);
    const IppPtr request(job);
    if (cupsSendRequest(connection.http(), request.get(), resource, CUPS_LENGTH_VARIABLE) !=
        HTTP_STATUS_CONTINUE)
        return result(Status::JobRefused, address, connection.failureReason());
    do {
        // A job cut off before its end is dropped by the printer with the connection.
        if (cancel && cancel->load()) return result(Status::Cancelled, address);
        if (cupsWriteRequestData(connection.http(), reader.data(), reader.size()) != HTTP_STATUS_CONTINUE) {
            if (connection.cancelled()) return result(Status::Cancelled, address);
            return result(Status::WriteFailed, address, connection.failureReason());
        }
        connection.answered();
    } while (reader.next());
    if (reader.error() != 0) return fileFailure(address, path, reader.error());
    const IppPtr response(cupsGetResponse(connection.http(), resource));
    if (connection.cancelled()) return result(Status::Cancelled, address);
    if (!response || cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST)
        return result(Status::NotAccepted, address, connection.failureReason());
    // A job the printer aborted or cancelled at once is no job handed over.
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM)) {
        const int value = ippGetInteger(state, 0);
        if (value == IPP_JSTATE_ABORTED || value == IPP_JSTATE_CANCELED) {
            const std::string reasons = keywordsOf(response.get(), "job-state-reasons");
            return result(Status::NotAccepted, address,
                          std::string(value == IPP_JSTATE_ABORTED ? "the printer aborted the job"
                                                                  : "the printer cancelled the job") +
                              (reasons.empty() ? "" : " (" + reasons + ")"));
        }
    }
    return result(Status::Ok, address);
}

// Waits until the socket can be written (or read) or a second has passed:
// 1 ready, 0 not yet, -1 failed.
int waitSecond(int fd, short events) {
    pollfd watch{fd, events, 0};
    const int ready = ::poll(&watch, 1, 1000);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    return ready;
}

SpoolResult socketJob(const PrinterAddress& address, PieceReader& reader, const std::string& path,
                      const std::atomic<bool>* cancel, int silentLimitSeconds) {
    std::string refused;
    const Socket connection = connectTo(address, silentLimitSeconds, cancel, refused);
    if (cancel && cancel->load()) return result(Status::Cancelled, address);
    if (connection.fd() < 0)
        return result(Status::Unreachable, address, "the printer does not answer (" + refused + ")");
    const int fd = connection.fd();
    const auto cancelled = [&] { return cancel && cancel->load(); };
    const auto silentFor = [&](int seconds) {
        return result(Status::WriteFailed, address,
                      "the printer took no data for " + std::to_string(seconds) + " seconds");
    };
    int silent = 0;
    while (reader.next()) {
        const char* bytes = reader.data();
        std::size_t left = reader.size();
        while (left > 0) {
            if (cancelled()) return result(Status::Cancelled, address);
            const int ready = waitSecond(fd, POLLOUT);
            if (ready < 0) return result(Status::WriteFailed, address, std::strerror(errno));
            if (ready == 0) {
                if (++silent >= silentLimitSeconds) return silentFor(silentLimitSeconds);
                continue;
            }
            const ssize_t sent = ::send(fd, bytes, left, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                return result(Status::WriteFailed, address, std::strerror(errno));
            }
            silent = 0;
            bytes += sent;
            left -= static_cast<std::size_t>(sent);
        }
    }
    if (reader.error() != 0) return fileFailure(address, path, reader.error());
    // The end of the job: no more bytes from us. The job is in once the
    // printer closes its side, as AppSocket printers do when they have it
    // all; one that keeps the connection open has it all once it has
    // acknowledged every byte. Bytes still unacknowledged that do not move
    // for the silent limit are a printer that hung.
    ::shutdown(fd, SHUT_WR);
    silent = 0;
    int unsent = -1;
    char discard[512];
    for (;;) {
        if (cancelled()) return result(Status::Cancelled, address);
        const int ready = waitSecond(fd, POLLIN);
        if (ready < 0) return result(Status::NotAccepted, address, std::strerror(errno));
        if (ready > 0) {
            const ssize_t got = ::recv(fd, discard, sizeof discard, MSG_DONTWAIT);
            if (got == 0) break;  // closed: the printer has the whole job
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return result(Status::NotAccepted, address, std::strerror(errno));
            continue;  // status bytes the printer sends back are read and dropped
        }
        int pending = 0;
        if (::ioctl(fd, SIOCOUTQ, &pending) != 0) pending = 0;
        if (pending != unsent) silent = 0;  // the printer is still taking the job
        unsent = pending;
        if (++silent >= silentLimitSeconds) {
            if (pending == 0) break;  // every byte acknowledged, the connection merely kept open
            return silentFor(silentLimitSeconds);
        }
    }
    return result(Status::Ok, address);
}

}  // namespace

SpoolResult spoolToAddress(const PrinterAddress& address, const std::string& path, DocumentFormat format,
                           const std::atomic<bool>* cancel, int silentLimitSeconds) {
    PieceReader reader(path);
    if (!reader.opened()) return fileFailure(address, path, errno);
    if (address.kind == PrinterAddress::Kind::Socket) {
        if (format == DocumentFormat::Pdf)
            return result(Status::DocumentRefused, address,
                          "a socket:// printer takes the PCL modes only, not a PDF document");
        return socketJob(address, reader, path, cancel, silentLimitSeconds);
    }
    return ippJob(address, reader, path, format, cancel, silentLimitSeconds);
}

}  // namespace quarnell
