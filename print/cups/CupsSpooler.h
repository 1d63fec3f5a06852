#pragma once
// The spooler over libcups: the file goes byte for byte, as one job named
// "Quarnell" of raw data or of a PDF document, to a CUPS destination.
//
// Destinations are named as QPrinterInfo names them: "queue" or
// "queue/instance"; "" is the CUPS default destination. The server is the one
// libcups is pointed at (CUPS_SERVER, client.conf; cupsSetServer holds only
// for the thread that called it), over a connection of its own for each job,
// so the spooler may be used from a worker thread while the window stays
// responsive (and its Cancel sets the flag). It holds no state: one object
// may serve several threads at once.
#include "print/RawSpooler.h"

#include <cstddef>

namespace quarnell {

class CupsSpooler : public RawSpooler {
public:
    // Size of one piece handed to CUPS, in bytes.
    static constexpr std::size_t PieceSize = 16384;
    // The title under which the job is listed in the queue.
    static constexpr const char* JobTitle = "Quarnell";

    // A server that stays silent for silentLimitSeconds in a row is given up.
    explicit CupsSpooler(int silentLimitSeconds = 60) : silentLimitSeconds_(silentLimitSeconds) {}

    // Never throws. An empty file sends no job (CUPS refuses an empty
    // document and would leave its job pending): once the destination is
    // found it returns Ok. A silent server is given up after the limit, or
    // as soon as the cancel flag is seen (within about a second).
    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat format,
                          const std::atomic<bool>* cancel = nullptr) override;
    using RawSpooler::spoolRawFile;

private:
    int silentLimitSeconds_;
};

}  // namespace quarnell
