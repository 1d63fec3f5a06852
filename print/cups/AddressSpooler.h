#pragma once
// Jobs sent straight to a printer's own address, with no print-server queue
// between: ipp:// and ipps:// as one IPP Print-Job (the document format PCL
// when the printer lists it, else raw octets), socket:// as the bytes
// written to the printer's port (AppSocket) and the connection closed.
// Called by CupsSpooler for names that are addresses.
#include "print/PrinterAddress.h"
#include "print/RawSpooler.h"

#include <atomic>
#include <string>

namespace quarnell {

// Never throws. A printer silent for silentLimitSeconds in a row is given
// up; the cancel flag is seen within about a second. An empty file sends
// nothing once the printer has answered.
SpoolResult spoolToAddress(const PrinterAddress& address, const std::string& path, DocumentFormat format,
                           const std::atomic<bool>* cancel, int silentLimitSeconds);

}  // namespace quarnell
