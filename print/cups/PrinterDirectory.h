#pragma once
// What the program knows of the print server's printers, asked on a worker
// thread so that the window never waits for the server: the printer list
// with the default destination, and each destination's paper. The window
// reads what is known at once and asks again where the server has not
// answered; every question is bounded (print/cups/PrintServer.h).
#include "print/cups/PrintServer.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarnell {

class PrinterDirectory {
public:
    explicit PrinterDirectory(int limitSeconds = ServerAnswerSeconds);
    ~PrinterDirectory();  // ends a question under way (within about a second)
    PrinterDirectory(const PrinterDirectory&) = delete;
    PrinterDirectory& operator=(const PrinterDirectory&) = delete;

    // Asks for the printer list on the worker unless the server has given
    // it or a question is under way. Does not wait.
    void askList();
    // The same, but only when the list was never asked for: the first look.
    void askListOnce();
    // The printer list as far as it is known.
    struct ListState {
        bool known = false;   // the server gave the list
        bool asking = false;  // a question is under way
        PrinterList list;     // list.problem: why the last question had no answer
    };
    ListState list() const;
    // Waits (bounded) until a question under way has ended; for the command
    // line, which has no window to keep responsive.
    void waitForList();

    // The paper of printerName ("" = the default destination): asks the
    // server and keeps the answer. Blocks for a few seconds at most: call it
    // off the window's thread. Safe on any thread.
    DestinationPaper askPaper(const std::string& printerName);
    // The paper last told for printerName, if any (known: its problem is empty).
    bool knownPaper(const std::string& printerName, DestinationPaper& paper) const;

private:
    void work();

    int limitSeconds_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    ListState list_;
    bool listWanted_ = false;
    bool everAsked_ = false;
    bool stopping_ = false;
    std::atomic<bool> stop_{false};  // ends a question under way at the end
    std::map<std::string, DestinationPaper> papers_;
    std::thread worker_;
};

}  // namespace quarnell
