#pragma once
// Printers on the loopback address for the tests of jobs sent to a printer's
// own address: an IPP printer (Debian's ippeveprinter, which keeps every
// document it receives) and an AppSocket listener of our own. Both listen on
// 127.0.0.1 only and go when their object goes. No Qt; throws
// std::runtime_error when a printer cannot be started.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

namespace quarnell::test {

// A TCP port on 127.0.0.1 that nothing listens on (a connection is refused).
int closedLoopbackPort();

class IppPrinter {
public:
    // formats: the document formats it takes, e.g. "application/vnd.hp-pcl,application/octet-stream".
    explicit IppPrinter(const std::string& formats);
    ~IppPrinter();
    IppPrinter(const IppPrinter&) = delete;
    IppPrinter& operator=(const IppPrinter&) = delete;

    // "ipp://127.0.0.1:PORT/ipp/print"
    std::string uri() const;
    int port() const { return port_; }
    pid_t pid() const { return printer_; }
    // The bytes of the newest document it kept ("" when none), waiting up to
    // timeoutMs for one to appear.
    std::string lastDocument(int timeoutMs = 10000) const;
    // The number of documents kept so far.
    int documentCount() const;
    // The printer's log, for failure messages.
    std::string log() const;

private:
    std::string dir_;
    int port_ = 0;
    pid_t bus_ = -1;
    pid_t printer_ = -1;
};

class SocketPrinter {
public:
    // stallAfter: once that many bytes of a job have come, it stops reading
    // (and never closes) like a printer that hangs mid-job; -1 takes every job whole.
    explicit SocketPrinter(long stallAfter = -1);
    ~SocketPrinter();
    SocketPrinter(const SocketPrinter&) = delete;
    SocketPrinter& operator=(const SocketPrinter&) = delete;

    // "socket://127.0.0.1:PORT"
    std::string uri() const;
    // The bytes of the last job taken whole (its connection closed by the sender).
    std::string lastJob() const;
    int jobsTaken() const { return jobs_.load(); }

private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    long stallAfter_;
    std::atomic<bool> stop_{false};
    std::atomic<int> jobs_{0};
    mutable std::mutex mutex_;
    std::string last_;
    std::thread thread_;
};

}  // namespace quarnell::test
