#pragma once
// Comparing what a job printed with what it was given, for the preview and
// command-line tests. No Qt.
#include <string>
#include <vector>

namespace quarnell::test {

// The text with every stamp's weekday, time and number replaced by
// "<stamp>" (the spaces before it kept; those between its parts may be
// single, as in a PDF's words): what differs between two runs of a job.
std::string stampAside(const std::string& bytes);

// The words of text joined by single spaces.
std::string words(const std::string& text);

// The runs of plain characters (0x20-0x7E) of a report line between its
// box-drawing and control bytes, as words, each of at least minChars
// characters; none for an identification line (its stamp changes).
std::vector<std::string> plainRuns(const std::string& line, std::size_t minChars = 3);

// The lines of a PDF file as pdftotext finds its words: each row of words of
// a page (by their baseline), left to right, joined by single spaces and
// ended by "\n".
std::string pdfLines(const std::string& pdfPath);

}  // namespace quarnell::test
