#pragma once
// Prints a print file through the printer object: each page is cut into
// groups (see PageReader) and each group is spread over the usable page
// height in bold "Courier New", positioned on a fixed layout grid mapped onto
// the printable area. A line advance is at most 120 device pixels of a
// LayoutResolution printer (0.4 inch), scaled to the printer's resolution.
#include "print/Printer.h"

#include <string>

namespace quarnell {

// Layout codes: 'J' and 'I' portrait 9 pt, 'H' portrait 7 pt, 'G' landscape
// 7 pt two-up; any other code prints nothing. Sets the printer's orientation
// (it stays set afterwards). legalPaper is set from the paper shape of every
// laid-out page (long side / short side > 35/24). The print file is opened
// before beginDoc, so a missing file throws FileError before any document is
// begun; a read failure later ends the begun document and rethrows.
// Throws FileError and PrinterError.
void printOnCanvas(Printer& printer, const std::string& prnPath, char layoutCode, bool& legalPaper);

}  // namespace quarnell
