#include "print/cups/CupsConnection.h"

#include <cstring>

namespace quarnell {

CupsConnection::CupsConnection(const std::atomic<bool>* cancel, int silentLimitSeconds)
    : cancel_(cancel), silentLimit_(silentLimitSeconds > 0 ? silentLimitSeconds : DefaultSilentLimitSeconds) {
    const std::string server = cupsServer();
    connect(server, ippPort(), cupsEncryption(), "the print server \"" + server + "\"");
}

CupsConnection::CupsConnection(const std::string& host, int port, http_encryption_t encryption,
                               const std::string& label, const std::atomic<bool>* cancel,
                               int silentLimitSeconds)
    : cancel_(cancel),
      silentLimit_(silentLimitSeconds > 0 ? silentLimitSeconds : DefaultSilentLimitSeconds),
      silentPeer_("the printer") {
    connect(host, port, encryption, label);
}

void CupsConnection::connect(const std::string& host, int port, http_encryption_t encryption,
                             const std::string& label) {
    int connectCancelled = 0;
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
    if (gaveUp_) return silentPeer_ + " did not answer for " + std::to_string(silentLimit_) + " seconds";
    const char* text = cupsLastErrorString();
    if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST && text && *text) return text;
    if (http_)
        if (const int error = httpError(http_); error != 0) return std::strerror(error);
    return silentPeer_ + " broke off the connection";
}

int CupsConnection::keepWaiting(http_t*, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    if (connection->cancelled()) return 0;
    if (++connection->silentSlices_ * WaitSliceSeconds >= connection->silentLimit_) {
        connection->gaveUp_ = true;
        return 0;
    }
    return 1;
}

}  // namespace quarnell
