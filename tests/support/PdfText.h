#pragma once
// The words of a PDF file with their positions, as `pdftotext -bbox` finds
// them. No Qt; throws std::runtime_error when pdftotext fails.
#include <string>
#include <vector>

namespace quarnell::test {

struct PdfWord {
    std::string text;  // UTF-8
    double xMin = 0;   // bounding box in PDF points, origin at the page's top-left
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage {
    double width = 0;            // points
    double height = 0;           // points
    std::vector<PdfWord> words;  // in pdftotext's reading order
};

std::vector<PdfPage> readPdfText(const std::string& pdfPath);

// The words of a page whose top lies within tolerance points of y, left to
// right, joined by single spaces ("" when none).
std::string lineAt(const PdfPage& page, double y, double tolerance = 2.0);

}  // namespace quarnell::test
