#include "tests/support/CupsServer.h"

#include "tests/support/CupsServerFiles.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace quarnell::test {

namespace {

constexpr const char* CupsdPath = "/usr/sbin/cupsd";
constexpr const char* LpadminPath = "/usr/sbin/lpadmin";
constexpr const char* CupsrejectPath = "/usr/sbin/cupsreject";
constexpr const char* CupsdisablePath = "/usr/sbin/cupsdisable";

void writeText(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("CupsServer: cannot write " + path);
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("CupsServer: cannot set the mode of " + path);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In a child after fork: standard output and error into the file.
void redirectOutput(const char* logPath) {
    const int fd = ::open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
    }
}

// Runs a program with the given arguments, its output into logPath; returns
// its exit status (-1 when it could not be run or was killed).
int runProgram(const std::vector<std::string>& args, const std::string& logPath) {
    // Everything the child needs is made before fork: the child of a program
    // with threads may only make async-signal-safe calls.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        redirectOutput(logPath.c_str());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isRoot() {
    return ::geteuid() == 0;
}

}  // namespace

CupsServer::CupsServer(const std::string& extraConfig) {
    // The socket path must fit in sockaddr_un (108 bytes): stay in a short
    // folder. As root the filters run as "lp", which must reach the folder:
    // /tmp is open to it, a private TMPDIR may not be.
    std::string base = isRoot() ? "/tmp" : fs::temp_directory_path().string();
    if (base.size() > 60) base = "/tmp";
    std::string templ = base + "/quarnell-cups-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("CupsServer: cannot create a folder in " + base);
    dir_ = buf.data();
    socket_ = dir_ + "/cups.sock";
    try {
        // Filters run as the unprivileged user "lp" when the server runs as
        // root: the folder must be searchable by it (and writable by no one else).
        ::chmod(dir_.c_str(), 0755);
        writeConfig(extraConfig);
        start();
        waitUntilAnswering();
    } catch (...) {
        stop();
        if (!std::getenv("QUARNELL_KEEP_CUPS")) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
        throw;
    }
}

CupsServer::~CupsServer() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void CupsServer::writeConfig(const std::string& extraConfig) {
    for (const char* sub : {"etc", "etc/ppd", "etc/ssl", "cache", "state", "spool", "spool/tmp", "log"})
        fs::create_directories(dir_ + "/" + sub);
    writeText(dir_ + "/cupsd.conf", cupsdConf(socket_, extraConfig), 0644);
    writeText(dir_ + "/cups-files.conf", cupsFilesConf(dir_, isRoot()), 0644);
    // The server runs only filters that are owned by root (when it runs as
    // root) and writable by no one else.
    writeText(dir_ + "/passthru", passthruScript(), 0755);
    writeText(dir_ + "/sink.ppd", sinkPpd(dir_ + "/passthru"), 0644);
}

void CupsServer::use() const {
    // Everything in this process (libcups on every thread, Qt's CUPS plugin,
    // child processes) talks to this server from now on.
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    cupsSetServer(socket_.c_str());
}

void CupsServer::start() {
    use();

    const std::string conf = dir_ + "/cupsd.conf";
    const std::string files = dir_ + "/cups-files.conf";
    const std::string out = dir_ + "/log/cupsd.out";
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("CupsServer: cannot start " + std::string(CupsdPath));
    if (pid_ == 0) {
        // The server goes when the test program goes, even when it is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        redirectOutput(out.c_str());
        ::execl(CupsdPath, CupsdPath, "-f", "-c", conf.c_str(), "-s", files.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

void CupsServer::waitUntilAnswering() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("CupsServer: cupsd ended at start:\n" +
                                     readText(dir_ + "/log/cupsd.out") + errorLog());
        }
        http_t* http =
            httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
        if (http) {
            ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
            const bool answered = response != nullptr;
            ippDelete(response);
            httpClose(http);
            if (answered) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("CupsServer: cupsd does not answer on " + socket_ + "\n" + errorLog());
}

void CupsServer::addQueue(const std::string& name) {
    const std::string log = dir_ + "/log/lpadmin.out";
    const int rc = runProgram({LpadminPath, "-p", name, "-E", "-v", "file://" + outputPath(name), "-P",
                               dir_ + "/sink.ppd", "-o", "printer-is-shared=false"},
                              log);
    if (rc != 0)
        throw std::runtime_error("CupsServer: lpadmin could not add " + name + ":\n" + readText(log) +
                                 errorLog());
}

void CupsServer::removeQueue(const std::string& name) {
    const std::string log = dir_ + "/log/lpadmin.out";
    if (runProgram({LpadminPath, "-x", name}, log) != 0)
        throw std::runtime_error("CupsServer: lpadmin could not remove " + name + ":\n" + readText(log));
}

void CupsServer::rejectJobs(const std::string& name) {
    const std::string log = dir_ + "/log/cupsreject.out";
    if (runProgram({CupsrejectPath, name}, log) != 0)
        throw std::runtime_error("CupsServer: cupsreject failed for " + name + ":\n" + readText(log));
}

void CupsServer::stopQueue(const std::string& name) {
    const std::string log = dir_ + "/log/cupsdisable.out";
    if (runProgram({CupsdisablePath, name}, log) != 0)
        throw std::runtime_error("CupsServer: cupsdisable failed for " + name + ":\n" + readText(log));
}

void CupsServer::setDefault(const std::string& name) {
    const std::string log = dir_ + "/log/lpadmin.out";
    if (runProgram({LpadminPath, "-d", name}, log) != 0)
        throw std::runtime_error("CupsServer: lpadmin -d failed for " + name + ":\n" + readText(log));
}

bool CupsServer::waitForJobs(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    http_t* http =
        httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) return false;
    bool idle = false;
    while (!idle && std::chrono::steady_clock::now() < deadline) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, jobs);
        idle = count == 0;
        if (!idle) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    httpClose(http);
    return idle;
}

std::string CupsServer::outputPath(const std::string& name) const {
    return dir_ + "/" + name + ".out";
}

std::string CupsServer::outputOf(const std::string& name) const {
    return readText(outputPath(name));
}

std::string CupsServer::errorLog() const {
    return readText(dir_ + "/log/error_log");
}

void CupsServer::freeze() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void CupsServer::thaw() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void CupsServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

void CupsServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a frozen server must wake up to end
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

}  // namespace quarnell::test
