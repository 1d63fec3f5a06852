/*
 * Runs two kinds of printer on loopback ports. IppPrinter starts a private message bus and then
 * ippeveprinter as child processes, waits until the port answers, and later reads the documents
 * and the log from its temporary folder. SocketPrinter does its work inside the test process: a
 * thread accepts connections one at a time and collects their bytes, and a mutex guards the last
 * job against the test's own thread.
 */
#include "tests/support/NetworkPrinters.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace quarnell::test {

namespace {

constexpr const char* IppEvePrinterPath = "/usr/sbin/ippeveprinter";
constexpr const char* DbusDaemonPath = "/usr/bin/dbus-daemon";

// A file that cannot be opened gives an empty string, so a missing log does not hide the failure
// being reported.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A loopback listener on a free port; its port in `port`.
int listenOnLoopback(int& port) {
    // Port 0 lets the kernel choose a free port, which getsockname then reads back. The socket is
    // only bound here; a caller that wants connections must still call listen.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("cannot make a socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback port");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Runs a program in the background, its output into logPath; it goes when
// the test program goes.
pid_t spawn(const std::vector<std::string>& args, const std::string& logPath,
            const std::vector<std::string>& env = {}) {
    // The pointers lead into the strings of args, which outlive the call, and the list must end
    // with a null for execv.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // O_CLOEXEC drops this descriptor at exec, while the copies made by dup2 do not inherit
        // the flag and stay open as the program's output.
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        // putenv keeps the pointer instead of copying the text; the strings of env stay alive in
        // the child until execv replaces it.
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The guard matters because kill takes 0 or -1 as a whole group of processes. Waiting reaps the
// child, and the reset to -1 makes a second call do nothing.
void end(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

bool answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Binding finds a free port and closing gives it up again, so the number is left without a
// listener.
int closedLoopbackPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

IppPrinter::IppPrinter(const std::string& formats) {
    std::string templ = (fs::temp_directory_path() / "quarnell-ipp-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // mkdtemp replaces the X characters in place, hence the writable copy with its own terminating
    // null.
    if (!::mkdtemp(buf.data())) throw std::runtime_error("IppPrinter: cannot create a folder");
    dir_ = buf.data();
    fs::create_directories(dir_ + "/spool");
    // ippeveprinter will not start without a DNS-SD client, and that one
    // wants a message bus: a private bus of our own, on which it finds no
    // daemon and so advertises nothing ("-r off").
    const std::string bus = "unix:path=" + dir_ + "/bus";
    bus_ = spawn({DbusDaemonPath, "--session", "--nofork", "--address=" + bus}, dir_ + "/bus.log");
    // Waits up to 100 times 20 ms, about 2 seconds, for the bus socket to appear, since the
    // printer is pointed at it next.
    for (int i = 0; i < 100 && !fs::exists(dir_ + "/bus"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::close(listenOnLoopback(port_));
    // The port was found by binding and released just before, because ippeveprinter has to bind it
    // itself from the number.
    printer_ =
        spawn({IppEvePrinterPath, "-r", "off", "-n", "localhost", "-p", std::to_string(port_), "-f", formats,
               "-d", dir_ + "/spool", "-k", "QuarnellTest"},
              dir_ + "/printer.log", {"DBUS_SYSTEM_BUS_ADDRESS=" + bus, "DBUS_SESSION_BUS_ADDRESS=" + bus});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!answers(port_)) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Its own pid means it has ended and is already
        // reaped, so printer_ is cleared and never signalled again.
        if (::waitpid(printer_, &status, WNOHANG) == printer_) {
            printer_ = -1;
            const std::string why = log();
            end(bus_);
            throw std::runtime_error("IppPrinter: ippeveprinter ended at start:\n" + why);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            const std::string why = log();
            // A constructor that throws gets no destructor call, so both children have to be ended
            // here.
            end(printer_);
            end(bus_);
            throw std::runtime_error("IppPrinter: ippeveprinter does not answer:\n" + why);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The children go first, so that neither is still writing into the folder while it is removed. The
// error code keeps a failed removal from throwing out of the destructor.
IppPrinter::~IppPrinter() {
    end(printer_);
    end(bus_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string IppPrinter::uri() const {
    return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print";
}

int IppPrinter::documentCount() const {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_ + "/spool", ec))
        if (entry.is_regular_file()) ++count;
    return count;
}

// Looks at least once, even with a timeout of 0, then every 50 ms. The newest file is chosen by
// modification time.
std::string IppPrinter::lastDocument(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        fs::path newest;
        fs::file_time_type newestTime;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_ + "/spool", ec)) {
            if (!entry.is_regular_file()) continue;
            if (newest.empty() || entry.last_write_time() > newestTime) {
                newest = entry.path();
                newestTime = entry.last_write_time();
            }
        }
        if (!newest.empty()) return readBytes(newest.string());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

std::string IppPrinter::log() const {
    return readBytes(dir_ + "/printer.log");
}

SocketPrinter::SocketPrinter(long stallAfter) : stallAfter_(stallAfter) {
    listener_ = listenOnLoopback(port_);
    if (::listen(listener_, 4) != 0) {
        ::close(listener_);
        throw std::runtime_error("SocketPrinter: cannot listen");
    }
    // Started last, because serve() uses listener_ from its first step.
    thread_ = std::thread([this] { serve(); });
}

// The thread must be joined before the listener is closed, as it polls that descriptor until it
// sees stop_.
SocketPrinter::~SocketPrinter() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string SocketPrinter::uri() const {
    return "socket://127.0.0.1:" + std::to_string(port_);
}

std::string SocketPrinter::lastJob() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

void SocketPrinter::serve() {
    while (!stop_) {
        pollfd watch{listener_, POLLIN, 0};
        // The 100 ms limit brings the loop back to check stop_ even when nobody connects.
        if (::poll(&watch, 1, 100) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string job;
        bool whole = false;
        char piece[8192];
        while (!stop_) {
            // The connection stays open while stalled, so the sender sees no end; only stop_ leads
            // out. With 0 it stalls before the first byte.
            if (stallAfter_ >= 0 && static_cast<long>(job.size()) >= stallAfter_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // hung: reads no more
                continue;
            }
            pollfd in{fd, POLLIN, 0};
            if (::poll(&in, 1, 100) <= 0) continue;
            // Never reads past the stall point: with stallAfter 10000 and 8192 bytes taken, the
            // next read asks for at most 1808.
            std::size_t want = sizeof piece;
            if (stallAfter_ >= 0)
                want = std::min<std::size_t>(want, static_cast<std::size_t>(stallAfter_) - job.size());
            const ssize_t got = ::recv(fd, piece, want, 0);
            if (got <= 0) {
                // 0 means the sender closed its side in order; an error leaves the job incomplete
                // and uncounted.
                whole = got == 0;
                break;
            }
            job.append(piece, static_cast<std::size_t>(got));
        }
        // Kept before the close, which tells the sender the job is in.
        if (whole) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Stored before the count goes up, so a test that sees the new jobsTaken() also finds
            // this job in lastJob().
            last_ = job;
            ++jobs_;
        }
        ::close(fd);
    }
}

}  // namespace quarnell::test
