/*
 * Sends one file as one job straight to a printer, either as an IPP request or as bare bytes over
 * TCP. spoolToAddress opens the file, then picks the route by the address kind; both routes draw
 * pieces from a PieceReader and build their outcome with result or fileFailure. The IPP route asks
 * the printer for its formats and state before it streams the job and reads the answer. The socket
 * route has no such answer, so after the last piece it ends its sending side and watches the
 * connection for a sign that the bytes arrived.
 */
#include "print/cups/AddressSpooler.h"

#include "io/FilePtr.h"
#include "platform/Network.h"
#include "print/cups/CupsConnection.h"
#include "print/cups/CupsSpooler.h"

#include <cups/cups.h>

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

// The same pieces and job title as a queue's job.
constexpr std::size_t PieceSize = CupsSpooler::PieceSize;
constexpr const char* JobTitle = CupsSpooler::JobTitle;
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
    PieceReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), piece_(PieceSize) {}
    bool opened() const { return file_ != nullptr; }
    // Reads the next piece; false at the end or on an error (see error()).
    bool next() {
        // The last piece may be shorter than PieceSize and still gives true; the call after it
        // reads nothing and gives false, so an empty file is false at once.
        count_ = std::fread(piece_.data(), 1, piece_.size(), file_.get());
        if (std::ferror(file_.get())) error_ = errno;
        // Bytes read together with an error are not handed out: next() turns false, and callers
        // must ask error() to tell a failure from the end.
        return count_ > 0 && error_ == 0;
    }
    const char* data() const { return piece_.data(); }
    std::size_t size() const { return count_; }
    int error() const { return error_; }

private:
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

// Joins an attribute's strings with commas for a message; a missing attribute gives an empty text,
// which callers then leave out together with its parentheses.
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

// Connects to the printer's port; the reason when it does not take the
// connection ("" when the user cancelled meanwhile).
platform::Connection connectTo(const PrinterAddress& address, int limitSeconds,
                               const std::atomic<bool>* cancel, std::string& error) {
    platform::Connection connection;
    // The callback takes a null flag as not cancelled. On success error keeps its old content, and
    // callers learn the outcome from the returned connection's isOpen.
    const platform::Status status = platform::connectTcp(
        address.host, address.port, limitSeconds, [cancel] { return cancel && cancel->load(); }, connection);
    if (status.failure() == platform::Failure::NotFound)
        error = "the printer's host \"" + address.host + "\" is not known (" + status.reason() + ")";
    else if (!status.ok())
        error = status.reason();
    return connection;
}

SpoolResult ippJob(const PrinterAddress& address, PieceReader& reader, const std::string& path,
                   DocumentFormat format, const std::atomic<bool>* cancel, int silentLimitSeconds) {
    const bool secure = address.kind == PrinterAddress::Kind::Ipps;
    // ipps insists on encryption from the start; plain ipp encrypts only if the printer asks for
    // it.
    CupsConnection connection(address.host, address.port,
                              secure ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, "the printer",
                              cancel, silentLimitSeconds);
    if (!connection.http()) {
        // libcups words a refused connection as "Host is down": ask once more
        // ourselves for the real reason.
        std::string refused;
        // Gets at most 5 seconds: a limit of 60 becomes 5, a limit of 3 stays 3. The connection
        // returned is dropped at once, as its error text is all that is used.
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
    // cupsDoRequest frees the request it is given, so ask must not be put into an IppPtr as well;
    // the response is ours to delete.
    const IppPtr printer(cupsDoRequest(connection.http(), ask, resource));
    // Cancelling makes the pending request fail too, so it is tested first; otherwise the user's
    // own cancel would be reported as an unreachable printer.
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
    // Raw bytes go out as octets unless the printer lists PCL, while a PDF has no fallback and is
    // refused.
    const char* documentFormat = OctetFormat;
    if (format == DocumentFormat::Pdf) {
        if (!listed(printer.get(), "document-format-supported", PdfFormat))
            return result(Status::DocumentRefused, address, "the printer does not take PDF documents");
        documentFormat = PdfFormat;
    } else if (listed(printer.get(), "document-format-supported", PclFormat)) {
        documentFormat = PclFormat;
    }
    // Reading the first piece before the job request is built means an empty or unreadable file
    // never creates a job on the printer.
    if (!reader.next()) {
        if (reader.error() != 0) return fileFailure(address, path, reader.error());
        return result(Status::Ok, address);  // nothing to print: no job
    }

    ipp_t* job = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, JobTitle);
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, documentFormat);
    // cupsSendRequest, unlike cupsDoRequest, leaves the request to its caller, so it is owned here
    // and freed on each return below.
    const IppPtr request(job);
    // The length is declared variable because the file is read piece by piece and never measured.
    // CONTINUE means the printer is ready for the document's bytes; anything else ends the job
    // before a piece is sent.
    if (cupsSendRequest(connection.http(), request.get(), resource, CUPS_LENGTH_VARIABLE) !=
        HTTP_STATUS_CONTINUE)
        return result(Status::JobRefused, address, connection.failureReason());
    // The loop tests at its end because the reader already holds the first piece; calling next()
    // first would drop it.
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
    // Asking for the response also finishes the variable-length body, so it comes after the read
    // error check: a file cut short by an error is not completed as if it were whole.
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

SpoolResult socketJob(const PrinterAddress& address, PieceReader& reader, const std::string& path,
                      const std::atomic<bool>* cancel, int silentLimitSeconds) {
    const auto cancelled = [&] { return cancel && cancel->load(); };
    std::string refused;
    platform::Connection connection = connectTo(address, silentLimitSeconds, cancel, refused);
    // A cancelled attempt also ends without an open connection, so this test comes first; the next
    // one would call the printer unreachable.
    if (cancelled()) return result(Status::Cancelled, address);
    if (!connection.isOpen())
        return result(Status::Unreachable, address, "the printer does not answer (" + refused + ")");
    const auto silentFor = [&](int seconds) {
        return result(Status::WriteFailed, address,
                      "the printer took no data for " + std::to_string(seconds) + " seconds");
    };
    // Counts waits in a row without progress, each taken as one second when compared with
    // silentLimitSeconds.
    int silent = 0;
    while (reader.next()) {
        const char* bytes = reader.data();
        std::size_t left = reader.size();
        while (left > 0) {
            if (cancelled()) return result(Status::Cancelled, address);
            const platform::Ready ready = connection.waitToSend();
            if (ready == platform::Ready::NotYet) {
                if (++silent >= silentLimitSeconds) return silentFor(silentLimitSeconds);
                continue;
            }
            std::size_t sent = 0;
            const platform::Status status = connection.send(bytes, left, sent);
            if (!status.ok()) return result(Status::WriteFailed, address, status.reason());
            if (sent > 0) silent = 0;
            // send may take part of a piece: with 1000 bytes left and 400 sent, the next round
            // offers the remaining 600.
            bytes += sent;
            left -= sent;
        }
    }
    if (reader.error() != 0) return fileFailure(address, path, reader.error());
    // The end of the job: no more bytes from us. The job is in once the
    // printer closes its side, as AppSocket printers do when they have it
    // all; one that keeps the connection open has it all once it has
    // acknowledged every byte. Bytes still unacknowledged that do not move
    // for the silent limit are a printer that hung.
    connection.endSending();
    silent = 0;
    long unacknowledged = -2;
    char discard[512];
    for (;;) {
        if (cancelled()) return result(Status::Cancelled, address);
        if (connection.waitToReceive() == platform::Ready::Yes) {
            std::size_t got = 0;
            bool closed = false;
            const platform::Status status = connection.receive(discard, sizeof discard, got, closed);
            if (!status.ok()) return result(Status::NotAccepted, address, status.reason());
            if (closed) break;  // the printer has the whole job
            continue;           // status bytes the printer sends back are read and dropped
        }
        const long pending = connection.unacknowledged();
        // Any change in the count restarts the silence. With a limit of 3, the readings 500, 200,
        // 200, 200 end in failure on the fourth, while 500, 0, 0, 0 end there as success because
        // nothing is pending.
        if (pending != unacknowledged) silent = 0;  // the printer is still taking the job
        unacknowledged = pending;
        if (++silent >= silentLimitSeconds) {
            // Every byte acknowledged (or a system that cannot tell), the connection merely kept open.
            if (pending <= 0) break;
            return silentFor(silentLimitSeconds);
        }
    }
    return result(Status::Ok, address);
}

}  // namespace

SpoolResult spoolToAddress(const PrinterAddress& address, const std::string& path, DocumentFormat format,
                           const std::atomic<bool>* cancel, int silentLimitSeconds) {
    PieceReader reader(path);
    // The file is opened before the printer is contacted, so a bad path fails without a
    // connection.
    if (!reader.opened()) return fileFailure(address, path, errno);
    if (address.kind == PrinterAddress::Kind::Socket) {
        // A socket carries nothing but the document's bytes, with no place to name their format,
        // so PDF is refused before connecting.
        if (format == DocumentFormat::Pdf)
            return result(Status::DocumentRefused, address,
                          "a socket:// printer takes the PCL modes only, not a PDF document");
        return socketJob(address, reader, path, cancel, silentLimitSeconds);
    }
    return ippJob(address, reader, path, format, cancel, silentLimitSeconds);
}

}  // namespace quarnell
