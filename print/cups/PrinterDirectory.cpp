/*
 * Keeps the printer list and the papers already learned, so that callers can read them without
 * asking the server again. List questions run on one worker thread, started by the first askList()
 * and woken through changed_; paper questions run on the caller's own thread. mutex_ guards the
 * shared results and is released while a server is being asked.
 */
#include "print/cups/PrinterDirectory.h"

namespace quarnell {

PrinterDirectory::PrinterDirectory(int limitSeconds) : limitSeconds_(limitSeconds) {}

PrinterDirectory::~PrinterDirectory() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. stop_ then cuts short a question already under way, which keeps the join
        // brief.
        stopping_ = true;
    }
    stop_ = true;
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PrinterDirectory::askListOnce() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (everAsked_) return;
    }
    askList();
}

void PrinterDirectory::askList() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A failed answer leaves known false, so a later askList() asks again, whereas
        // askListOnce() does not.
        if (list_.known || list_.asking || stopping_) return;
        everAsked_ = true;
        list_.asking = true;
        listWanted_ = true;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

// The worker: one list question whenever one is wanted, until the end.
void PrinterDirectory::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return listWanted_ || stopping_; });
        if (stopping_) return;
        listWanted_ = false;
        lock.unlock();
        PrinterList answer = askPrinterList(limitSeconds_, &stop_);
        lock.lock();
        // Has to be read before answer is moved from.
        list_.known = answer.answered();
        list_.asking = false;
        list_.list = std::move(answer);
        changed_.notify_all();
    }
}

PrinterDirectory::ListState PrinterDirectory::list() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return list_;
}

void PrinterDirectory::waitForList() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !list_.asking || stopping_; });
}

DestinationPaper PrinterDirectory::askPaper(const std::string& printerName) {
    DestinationPaper paper = quarnell::askPaper(printerName, limitSeconds_);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (paper.answered()) {
        papers_[printerName] = paper;
        // The default's paper is stored under "" and under its own name, so knownPaper() finds it
        // either way.
        if (printerName.empty()) papers_[paper.printer] = paper;
    }
    return paper;
}

bool PrinterDirectory::knownPaper(const std::string& printerName, DestinationPaper& paper) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = papers_.find(printerName);
    if (found == papers_.end()) return false;
    paper = found->second;
    return true;
}

}  // namespace quarnell
