#pragma once
// The sentences that tell the user a job did not reach the printer. Every
// failure message of the print commands is written here, from a status and
// a bare reason, so that each names the printer once and the same way.
#include "print/RawSpooler.h"

#include <string>

namespace quarnell {

// "the default printer" or ""NAME"".
std::string printerLabel(const std::string& printerName);

// "The job for LABEL was cancelled."
std::string cancelledText(const std::string& printerName);

// "Printing on LABEL failed: REASON" (a failure of the printer object).
std::string printFailureText(const std::string& printerName, const std::string& reason);

// The sentence for a spooled job that did not go through; "" when it did.
std::string spoolFailureText(const SpoolResult& result);

}  // namespace quarnell
