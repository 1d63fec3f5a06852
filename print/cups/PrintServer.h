#pragma once
// The questions the program asks the print server that libcups is pointed at
// (the printer list, the default destination, a destination's paper), each
// over a connection of its own that gives up on a server silent for a few
// seconds, so no question waits longer than that. Safe on any thread; the
// window asks them on a worker thread (see PrinterDirectory).
#include "print/RawSpooler.h"

#include <cups/cups.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace quarnell {

// How long a question waits for a silent server.
inline constexpr int ServerAnswerSeconds = 3;

// Why a question had no answer, as the `problem` texts below give it: "the
// print server "NAME" does not answer (REASON)" when there is no connection,
// "the print server "NAME" did not answer for N seconds" when it stayed
// silent (CupsConnection's connectError and failureReason).

struct PrinterList {
    std::vector<std::string> names;  // "queue" or "queue/instance", in the server's order
    std::string defaultName;         // "" when the server has no default destination
    std::string problem;             // why the server gave no list; "" when it did
    bool answered() const { return problem.empty(); }
};

// The paper a destination prints on by default and its printable area.
struct DestinationPaper {
    std::string printer;                                  // the destination (the default's own name)
    std::string mediaName;                                // the server's name ("na_letter_8.5x11in")
    double width = 612, height = 792;                     // points, portrait
    double left = 18, top = 18, right = 18, bottom = 18;  // unprintable margins, points
    std::string problem;  // why the paper is not known; "" when the server told it
    // Unreachable (no connection, or silent) or PrinterMissing when not answered.
    SpoolResult::Status failure = SpoolResult::Status::Ok;
    bool answered() const { return problem.empty(); }
};

// stop, when given, ends the wait within about a second once set.
class CupsConnection;

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// Looks printerName ("queue" or "queue/instance"; "" the default) up over
// connection and asks for its capabilities: Ok, or Cancelled, Unreachable
// (silent) or PrinterMissing with the reason. A short question comes first,
// since the lookup falls back on the thread's default connection, which
// waits a minute for each answer from a hung server and cannot be cancelled.
SpoolResult openDestination(const CupsConnection& connection, const std::string& printerName, DestPtr& dest,
                            InfoPtr& info);

PrinterList askPrinterList(int limitSeconds = ServerAnswerSeconds, const std::atomic<bool>* stop = nullptr);
// printerName "" is the default destination; one the server does not have
// is PrinterMissing, with the server's reason.
DestinationPaper askPaper(const std::string& printerName, int limitSeconds = ServerAnswerSeconds);

}  // namespace quarnell
