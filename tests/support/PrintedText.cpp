/*
 * Reduces printed bytes and PDF pages to plain text that tests can compare. words() is the common
 * normaliser that plainRuns() applies to the pieces it cuts from a line, while pdfLines() rebuilds
 * lines from the word boxes that readPdfText() delivers.
 */
#include "tests/support/PrintedText.h"

#include "tests/support/PdfText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

namespace quarnell::test {

std::string stampAside(const std::string& bytes) {
    // The leading spaces are captured and put back, so "  3 12:34:56 0042" becomes "  <stamp>" and
    // the columns before it stay put.
    static const std::regex stamp("( +)[1-7] [0-9]{2}:[0-9]{2}:[0-9]{2} +[0-9]{4}");
    return std::regex_replace(bytes, stamp, "$1<stamp>");
}

std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string word, out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

std::vector<std::string> plainRuns(const std::string& line, std::size_t minChars) {
    std::vector<std::string> runs;
    if (line.find("ID: ") != std::string::npos) return runs;
    std::string run;
    // The added 0x01 is not a plain character, so a run that reaches the end of the line is still
    // stored inside the loop.
    for (const char c : line + '\x01') {
        if (c >= 0x20 && c < 0x7F) {
            run += c;
            continue;
        }
        const std::string plain = words(run);
        if (plain.size() >= minChars) runs.push_back(plain);
        run.clear();
    }
    return runs;
}

std::string pdfLines(const std::string& pdfPath) {
    std::string text;
    for (const PdfPage& page : readPdfText(pdfPath)) {
        std::map<long, std::vector<const PdfWord*>> rows;
        // Rounding lets words with yMax 99.6 and 100.4 share row 100; the map then yields the rows
        // from the top down.
        for (const PdfWord& word : page.words) rows[std::lround(word.yMax)].push_back(&word);
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end(),
                      [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
            for (std::size_t k = 0; k < row.size(); ++k) text += (k > 0 ? " " : "") + row[k]->text;
            text += "\n";
        }
    }
    return text;
}

}  // namespace quarnell::test
