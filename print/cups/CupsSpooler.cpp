#include "print/cups/CupsSpooler.h"

#include "print/cups/AddressSpooler.h"
#include "print/cups/CupsConnection.h"
#include "print/cups/PrintServer.h"
#include "io/FilePtr.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace quarnell {

namespace {

using Status = SpoolResult::Status;

SpoolResult result(Status status, const std::string& printerName, const std::string& reason = {}) {
    SpoolResult spooled;
    spooled.status = status;
    spooled.printer = printerName;
    spooled.reason = reason;
    return spooled;
}

SpoolResult fileFailure(const std::string& printerName, const std::string& path, int error) {
    SpoolResult spooled = result(Status::FileError, printerName, std::strerror(error));
    spooled.file = path;
    return spooled;
}

// One job on an open destination. Owns the job until it is finished:
// a job that is not finished is cancelled when this goes away.
class SpoolJob {
public:
    static constexpr int CancelWaitSeconds = 5;

    SpoolJob(CupsConnection& connection, cups_dest_t* dest, cups_dinfo_t* info, const char* format)
        : connection_(connection), dest_(dest), info_(info), format_(format) {}
    ~SpoolJob() { cancel(); }
    SpoolJob(const SpoolJob&) = delete;
    SpoolJob& operator=(const SpoolJob&) = delete;

    bool create() {
        return cupsCreateDestJob(connection_.http(), dest_, info_, &jobId_, CupsSpooler::JobTitle, 0,
                                 nullptr) == IPP_STATUS_OK &&
               jobId_ > 0;
    }
    bool startDocument() {
        documentOpen_ = cupsStartDestDocument(connection_.http(), dest_, info_, jobId_, CupsSpooler::JobTitle,
                                              format_, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
        return documentOpen_;
    }
    bool write(const char* bytes, std::size_t length) {
        if (cupsWriteRequestData(connection_.http(), bytes, length) != HTTP_STATUS_CONTINUE) return false;
        connection_.answered();
        return true;
    }
    // Ends the document; the job then belongs to the server.
    bool finish() {
        documentOpen_ = false;
        if (cupsFinishDestDocument(connection_.http(), dest_, info_) != IPP_STATUS_OK) return false;
        jobId_ = 0;
        return true;
    }
    // Withdraws an unfinished job, over a fresh connection since the job's
    // own may be broken by now. That connection does not heed the cancel
    // flag (the user's Cancel is what it carries out) but gives up on a
    // silent server after CancelWaitSeconds. Returns "" when the server
    // withdrew the job (or there was none), else why it could not.
    std::string cancel() {
        if (jobId_ <= 0) return {};
        if (documentOpen_ && !connection_.cancelled() && !connection_.gaveUp())
            cupsFinishDestDocument(connection_.http(), dest_, info_);  // ends the open request
        documentOpen_ = false;
        const int jobId = jobId_;
        jobId_ = 0;
        CupsConnection fresh(nullptr, std::min(connection_.silentLimitSeconds(), CancelWaitSeconds));
        if (!fresh.http()) return fresh.connectError();
        if (cupsCancelDestJob(fresh.http(), dest_, jobId) == IPP_STATUS_OK) return {};
        // A job the server has finished with in the meantime needs no withdrawing.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_POSSIBLE) return {};
        return fresh.failureReason();
    }

private:
    CupsConnection& connection_;
    cups_dest_t* dest_;
    cups_dinfo_t* info_;
    const char* format_;
    int jobId_ = 0;
    bool documentOpen_ = false;
};

// Sends the pieces of the file, the first already read, as the job's document.
SpoolResult sendPieces(CupsConnection& connection, SpoolJob& job, std::FILE* file, std::vector<char>& piece,
                       std::size_t count, const std::string& printerName, const std::string& path,
                       const std::atomic<bool>* cancel) {
    if (!job.startDocument()) return result(Status::DocumentRefused, printerName, connection.failureReason());
    while (count > 0) {
        if (cancel && cancel->load()) break;
        if (!job.write(piece.data(), count))
            return result(Status::WriteFailed, printerName, connection.failureReason());
        count = std::fread(piece.data(), 1, piece.size(), file);
        if (std::ferror(file)) return fileFailure(printerName, path, errno);
    }
    if (cancel && cancel->load()) return result(Status::Cancelled, printerName);
    if (!job.finish()) return result(Status::NotAccepted, printerName, connection.failureReason());
    return result(Status::Ok, printerName);
}

}  // namespace

SpoolResult CupsSpooler::spoolFile(const std::string& printerName, const std::string& path,
                                   DocumentFormat format, const std::atomic<bool>* cancel) {
    if (isPrinterAddress(printerName)) {
        std::string error;
        const std::optional<PrinterAddress> address = parsePrinterAddress(printerName, error);
        if (!address) return result(Status::BadAddress, printerName, error);
        return spoolToAddress(*address, path, format, cancel, silentLimitSeconds_);
    }
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return fileFailure(printerName, path, errno);
    std::vector<char> piece(PieceSize);
    const std::size_t count = std::fread(piece.data(), 1, PieceSize, file.get());
    if (std::ferror(file.get())) return fileFailure(printerName, path, errno);

    // The questions before the job wait a few seconds at most; the document
    // may take the spooler's whole limit.
    CupsConnection connection(cancel, std::min(silentLimitSeconds_, ServerAnswerSeconds));
    if (!connection.http()) return result(Status::Unreachable, printerName, connection.connectError());
    DestPtr dest;
    InfoPtr info;
    SpoolResult sent = openDestination(connection, printerName, dest, info);
    connection.setSilentLimit(silentLimitSeconds_);
    std::string notWithdrawn;
    // Nothing to print: no job at all, since the server would keep an empty
    // document's job pending for ever.
    if (sent.ok() && count > 0) {
        SpoolJob job(connection, dest.get(), info.get(),
                     format == DocumentFormat::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW);
        if (!job.create())
            sent = result(Status::JobRefused, printerName, connection.failureReason());
        else
            sent = sendPieces(connection, job, file.get(), piece, count, printerName, path, cancel);
        if (!sent.ok()) notWithdrawn = job.cancel();
    }
    if (!sent.ok() && (connection.cancelled() || sent.status == Status::Cancelled)) {
        sent = result(notWithdrawn.empty() ? Status::Cancelled : Status::CancelFailed, printerName,
                      notWithdrawn);
    }
    return sent;
}

}  // namespace quarnell
