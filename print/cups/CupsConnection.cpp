/*
 * Opens one libcups connection, to the configured print server or to a named printer, and limits
 * how long a silent peer may hold it up. Both constructors check that the library is loaded before
 * they go on to connect, and a failure leaves its reason in connectError_. Afterwards libcups
 * calls keepWaiting whenever a wait runs out, and failureReason turns what happened into words.
 */
#include "print/cups/CupsConnection.h"

#include "print/cups/CupsLibrary.h"

#include <cstring>

namespace quarnell {

CupsConnection::CupsConnection(const std::atomic<bool>* cancel, int silentLimitSeconds)
    : cancel_(cancel), silentLimit_(silentLimitSeconds > 0 ? silentLimitSeconds : DefaultSilentLimitSeconds) {
    if (!libraryLoaded()) return;
    const std::string server = cupsServer();
    silentPeer_ = "the print server \"" + server + "\"";
    connect(server, ippPort(), cupsEncryption(), silentPeer_);
}

CupsConnection::CupsConnection(const std::string& host, int port, http_encryption_t encryption,
                               const std::string& label, const std::atomic<bool>* cancel,
                               int silentLimitSeconds)
    : cancel_(cancel),
      silentLimit_(silentLimitSeconds > 0 ? silentLimitSeconds : DefaultSilentLimitSeconds),
      silentPeer_("the printer") {
    if (libraryLoaded()) connect(host, port, encryption, label);
}

bool CupsConnection::libraryLoaded() {
    std::string problem;
    loaded_ = cupsLoaded(problem);
    if (!loaded_)
        connectError_ = std::string("the print server's client library ") + CupsLibraryName +
                        " cannot be loaded (" + problem + ")";
    return loaded_;
}

void CupsConnection::connect(const std::string& host, int port, http_encryption_t encryption,
                             const std::string& label) {
    int connectCancelled = 0;
    // httpConnect2 takes milliseconds, so a limit of 30 seconds is passed as 30000.
    http_ = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, silentLimit_ * 1000,
                         &connectCancelled);
    if (!http_) {
        const char* reason = cupsLastErrorString();
        connectError_ = label + " does not answer (" + (reason && *reason ? reason : "unknown error") + ")";
        return;
    }
    httpSetTimeout(http_, WaitSliceSeconds, &CupsConnection::keepWaiting, this);
}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

std::string CupsConnection::failureReason() const {
    if (!loaded_) return connectError_;
    // Tested before libcups' own error, so a silent peer is named with the limit it exceeded.
    if (gaveUp_) return silentPeer_ + " did not answer for " + std::to_string(silentLimit_) + " seconds";
    const char* text = cupsLastErrorString();
    if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST && text && *text) return text;
    if (http_)
        if (const int error = httpError(http_); error != 0) return std::strerror(error);
    return silentPeer_ + " broke off the connection";
}

int CupsConnection::keepWaiting(http_t* http, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    // Counts slices of waiting: with slices of 2 seconds and a limit of 5, the third call gives
    // up, since 3 * 2 reaches 5.
    if (connection->cancelled() ||
        ++connection->silentSlices_ * WaitSliceSeconds >= connection->silentLimit_) {
        // A cancel ends the wait too but leaves gaveUp_ unset, so failureReason does not blame a
        // silent peer for it.
        if (!connection->cancelled()) connection->gaveUp_ = true;
        // A connection given up is done with: the questions that follow on
        // it (libcups asks several in a row) give up at once instead of
        // waiting a slice each.
        httpSetTimeout(http, GivenUpSliceSeconds, &CupsConnection::keepWaiting, self);
        // Zero tells libcups to end the wait with an error, 1 to wait another slice.
        return 0;
    }
    return 1;
}

}  // namespace quarnell
