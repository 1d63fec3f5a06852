/*
 * Asks the print server for its destinations and their default paper, and opens a destination for
 * a job. askPrinterList() and askPaper() each make their own connection, while openDestination()
 * works over the caller's, so that spooling and paper questions share one lookup. Failures come
 * back as text, and silence() separates a server that did not answer from one that answered with
 * nothing useful.
 */
#include "print/cups/PrintServer.h"

#include "print/cups/CupsConnection.h"

#include <memory>

namespace quarnell {

namespace {

// cupsFreeDests() needs the length of the array, so the deleter carries it along with the pointer.
struct DestsDeleter {
    int count = 0;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

// Why the question on `connection` had no answer, or "" when the server
// answered (with an error of its own or without).
std::string silence(const CupsConnection& connection) {
    if (!connection.http()) return connection.connectError();
    // Giving up outweighs the rest. Otherwise an IPP error status counts as an answer, and so does
    // a connection without a transport error; only a failure below IPP is reported as silence.
    if (!connection.gaveUp() &&
        (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST || httpError(connection.http()) == 0))
        return {};
    return connection.failureReason();
}

std::string nameOf(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance) name += std::string("/") + dest.instance;
    return name;
}

// CUPS gives sizes in hundredths of a millimetre, 2540 to the inch, against 72 points: a width of
// 21590 becomes 612 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

}  // namespace

PrinterList askPrinterList(int limitSeconds, const std::atomic<bool>* stop) {
    PrinterList list;
    CupsConnection connection(stop, limitSeconds);
    if (!connection.http()) {
        list.problem = silence(connection);
        return list;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    const std::unique_ptr<cups_dest_t, DestsDeleter> owned(dests, DestsDeleter{count});
    // Zero means either a server without printers or a failed question. In the first case
    // silence() returns "", so the list counts as answered and is empty.
    if (count == 0) {
        list.problem = silence(connection);
        return list;
    }
    for (int k = 0; k < count; ++k) {
        list.names.push_back(nameOf(dests[k]));
        if (dests[k].is_default) list.defaultName = list.names.back();
    }
    return list;
}

SpoolResult openDestination(const CupsConnection& connection, const std::string& printerName, DestPtr& dest,
                            InfoPtr& info) {
    using Status = SpoolResult::Status;
    SpoolResult result;
    result.printer = printerName;
    // Reads the reason at the moment of the call, so it must run before another libcups call
    // replaces the last error.
    const auto ended = [&](Status status) {
        result.status = status;
        if (status != Status::Ok) result.reason = connection.failureReason();
        return result;
    };
    std::string queue = printerName;
    std::string instance;
    // Splits at the first slash: "office/duplex" gives queue "office" and instance "duplex". Parts
    // left empty are passed on as null, which for the queue means the default destination.
    if (const auto slash = printerName.find('/'); slash != std::string::npos) {
        queue = printerName.substr(0, slash);
        instance = printerName.substr(slash + 1);
    }
    // The reply is dropped unread; what counts is whether the connection was cancelled or given up
    // meanwhile.
    ippDelete(cupsDoRequest(connection.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (connection.cancelled() || connection.gaveUp())
        return ended(connection.cancelled() ? Status::Cancelled : Status::Unreachable);
    dest.reset(cupsGetNamedDest(connection.http(), queue.empty() ? nullptr : queue.c_str(),
                                instance.empty() ? nullptr : instance.c_str()));
    if (!dest) return ended(connection.gaveUp() ? Status::Unreachable : Status::PrinterMissing);
    info.reset(cupsCopyDestInfo(connection.http(), dest.get()));
    if (!info) return ended(Status::Unreachable);
    return ended(Status::Ok);
}

DestinationPaper askPaper(const std::string& printerName, int limitSeconds) {
    DestinationPaper paper;
    paper.printer = printerName;
    paper.failure = SpoolResult::Status::Unreachable;
    CupsConnection connection(nullptr, limitSeconds);
    if (!connection.http()) {
        paper.problem = connection.connectError();
        return paper;
    }
    DestPtr dest;
    InfoPtr info;
    if (const SpoolResult open = openDestination(connection, printerName, dest, info); !open.ok()) {
        paper.failure = open.status;
        paper.problem = open.reason;
        return paper;
    }
    if (printerName.empty()) paper.printer = nameOf(*dest);
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(connection.http(), dest.get(), info.get(), 0, &size)) {
        // A destination that names no default paper prints on letter.
        paper.problem = silence(connection);
        // The server did answer, so the struct's initial 612 by 792 points and 18 point margins
        // stand as the result.
        if (paper.problem.empty()) paper.failure = SpoolResult::Status::Ok;
        return paper;
    }
    paper.failure = SpoolResult::Status::Ok;
    paper.mediaName = size.media;
    paper.width = size.width * kPointsPerHundredthMm;
    paper.height = size.length * kPointsPerHundredthMm;
    paper.left = size.left * kPointsPerHundredthMm;
    paper.right = size.right * kPointsPerHundredthMm;
    paper.top = size.top * kPointsPerHundredthMm;
    paper.bottom = size.bottom * kPointsPerHundredthMm;
    return paper;
}

}  // namespace quarnell
