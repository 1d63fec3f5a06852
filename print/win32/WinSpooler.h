#pragma once
// The spooler over the Windows print spooler: the file goes byte for byte, as
// one job named "Quarnell" of the spooler's RAW data type, to a printer of
// the system ("" is the user's default printer). A PDF document goes the same
// way, for a printer that takes PDF itself. Printers by address (ipp://,
// socket://) are reached through a port of the Windows spooler instead.
#include "print/RawSpooler.h"

#include <cstddef>

namespace quarnell {

class WinSpooler : public RawSpooler {
public:
    // Size of one piece handed to WritePrinter, in bytes.
    static constexpr std::size_t PieceSize = 16384;
    static constexpr const char* JobTitle = "Quarnell";

    // Never throws. An empty file sends no job. The cancel flag is polled
    // between pieces; a cancelled job is deleted from the queue.
    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat format,
                          const std::atomic<bool>* cancel = nullptr) override;
    using RawSpooler::spoolRawFile;
};

}  // namespace quarnell
