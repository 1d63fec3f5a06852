#pragma once
// One connection of our own for one job on the calling thread: to the CUPS
// server that libcups is pointed at (CUPS_SERVER, client.conf or
// cupsSetServer: cupsServer() and ippPort()), or straight to a printer's own
// address.
//
// A server that stays silent does not block for ever: every wait is cut into
// slices, the cancel flag (when given) is polled after each slice, and the
// connection gives up once the server has been silent for silentLimitSeconds
// in a row. The failing call then returns its error as usual. The first
// connection of the run loads libcups (print/cups/CupsLibrary.h).
#include <cups/cups.h>

#include <atomic>
#include <string>

namespace quarnell {

class CupsConnection {
public:
    static constexpr double WaitSliceSeconds = 1.0;
    static constexpr double GivenUpSliceSeconds = 0.01;
    static constexpr int DefaultSilentLimitSeconds = 60;

    explicit CupsConnection(const std::atomic<bool>* cancel = nullptr,
                            int silentLimitSeconds = DefaultSilentLimitSeconds);
    // A connection to host:port itself; `label` names the peer in
    // connectError() ("the printer "ipp://host"").
    CupsConnection(const std::string& host, int port, http_encryption_t encryption, const std::string& label,
                   const std::atomic<bool>* cancel, int silentLimitSeconds);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // nullptr when the server could not be reached; see connectError().
    http_t* http() const { return http_; }
    // "the print server "NAME" does not answer (REASON)", or the label given
    // for a printer's own address in place of the print server.
    const std::string& connectError() const { return connectError_; }
    // The cancel flag was seen set while waiting for the server.
    bool cancelled() const { return cancel_ && cancel_->load(); }
    const std::atomic<bool>* cancelFlag() const { return cancel_; }
    int silentLimitSeconds() const { return silentLimit_; }
    // How long the server may stay silent from now on (a job's questions are
    // bounded tighter than the sending of its document).
    void setSilentLimit(int seconds) {
        if (seconds > 0) silentLimit_ = seconds;
    }
    // The server has answered: its silence starts again from zero.
    void answered() { silentSlices_ = 0; }
    // The connection gave up on a silent server.
    bool gaveUp() const { return gaveUp_; }
    // Why the last call over this connection failed: a silent peer given up,
    // the peer's own IPP error text, or, when the failure lay below IPP
    // (libcups then still says "Success"), the error of the failed system call.
    std::string failureReason() const;

private:
    // Loads libcups when this is the first connection; false, with
    // connectError() saying why, when it cannot be loaded.
    bool libraryLoaded();
    void connect(const std::string& host, int port, http_encryption_t encryption, const std::string& label);
    static int keepWaiting(http_t* http, void* self);

    const std::atomic<bool>* cancel_;
    int silentLimit_;
    http_t* http_ = nullptr;
    std::string connectError_;
    std::string silentPeer_ = "the print server";  // who "did not answer for N seconds"
    int silentSlices_ = 0;
    bool gaveUp_ = false;
    bool loaded_ = false;  // libcups is there: every call below may be made
};

}  // namespace quarnell
