#pragma once
// Turns a print file into a PCL 5 stream for a laser printer. Each page of the
// print file becomes a self-contained piece: reset, page set-up, font, the
// lines placed by absolute cursor positioning, a form feed per sheet, reset.
#include <string>

namespace quarnell {

// Layout codes: 'H' portrait 16.67 cpi, 'J' portrait 12 cpi, 'I' exactly as
// 'J', 'G' landscape two-up. Any other code writes nothing (pclPath is not created).
// Reads prnPath, creates or empties pclPath and writes the stream page by page.
// Throws FileError on any read or write failure (a cut-short output stays).
void renderPclJob(const std::string& prnPath, const std::string& pclPath, char layoutCode, bool legal,
                  bool duplex);

}  // namespace quarnell
