#pragma once
// A private CUPS server for the tests: its own cupsd in a fresh temporary
// folder, listening on a local socket there, with print queues whose jobs end
// up in files of that folder byte for byte: raw jobs as they were sent, and
// the PDF that Qt's CUPS print engine sends for a QPrinter job.
//
// Starting it points libcups in this process at it (CUPS_SERVER in the
// environment, and cupsSetServer), so it should be started before anything
// else talks to CUPS (QPrinterInfo in particular). Each server has its own
// folder and socket, so many test programs can run theirs side by side.
// No Qt; throws std::runtime_error when the server cannot be started.
#include <string>
#include <sys/types.h>

namespace quarnell::test {

class CupsServer {
public:
    // Starts the server and waits until it answers. extraConfig: more lines
    // for cupsd.conf (limits for a test, say).
    explicit CupsServer(const std::string& extraConfig = {});
    ~CupsServer();  // stops it and removes its folder
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Points libcups in this process at this server again (after another
    // server was started).
    void use() const;
    // Adds an enabled queue NAME whose device is the file outputPath(NAME).
    void addQueue(const std::string& name);
    // Deletes queue NAME, as an administrator removing a printer would.
    void removeQueue(const std::string& name);
    // Makes the queue refuse new jobs.
    void rejectJobs(const std::string& name);
    // Stops the queue: it still takes jobs but keeps them waiting.
    void stopQueue(const std::string& name);
    // Makes the server's default destination NAME.
    void setDefault(const std::string& name);
    // Waits until no job is pending, held or processing; false after timeoutMs.
    bool waitForJobs(int timeoutMs = 30000);
    // Bytes that reached queue NAME's device file so far ("" when none).
    std::string outputOf(const std::string& name) const;
    std::string outputPath(const std::string& name) const;
    // Freezes the server (SIGSTOP): it accepts connections but never answers,
    // like a hung server. thaw() lets it go on.
    void freeze();
    void thaw();
    // Stops the server (by its PID) and waits for it; the folder stays.
    void stop();
    // Kills the server outright (SIGKILL), frozen or not, as a crash would.
    void kill();

    const std::string& folder() const { return dir_; }
    const std::string& socketPath() const { return socket_; }
    // The server's error log, for failure messages.
    std::string errorLog() const;

private:
    void writeConfig(const std::string& extraConfig);
    void start();
    void waitUntilAnswering();

    std::string dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace quarnell::test
