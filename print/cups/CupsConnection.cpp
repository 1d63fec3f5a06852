#include "print/cups/CupsConnection.h"

namespace quarnell {

CupsConnection::CupsConnection(const std::atomic<bool>* cancel, int silentLimitSeconds)
    : cancel_(cancel), silentLimit_(silentLimitSeconds > 0 ? silentLimitSeconds : DefaultSilentLimitSeconds) {
    const std::string server = cupsServer();
    int connectCancelled = 0;
    http_ = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         silentLimit_ * 1000, &connectCancelled);
    if (!http_) {
        const char* reason = cupsLastErrorString();
        connectError_ = "the print server \"" + server + "\" does not answer (" +
                        (reason && *reason ? reason : "unknown error") + ")";
        return;
    }
    httpSetTimeout(http_, WaitSliceSeconds, &CupsConnection::keepWaiting, this);
}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

int CupsConnection::keepWaiting(http_t* http, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    if (connection->cancelled() ||
        ++connection->silentSlices_ * WaitSliceSeconds >= connection->silentLimit_) {
        if (!connection->cancelled()) connection->gaveUp_ = true;
        // A connection given up is done with: the questions that follow on
        // it (libcups asks several in a row) give up at once instead of
        // waiting a slice each.
        httpSetTimeout(http, GivenUpSliceSeconds, &CupsConnection::keepWaiting, self);
        return 0;
    }
    return 1;
}

}  // namespace quarnell
