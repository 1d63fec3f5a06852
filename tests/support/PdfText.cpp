/*
 * Reads the words of a PDF and their places on the page by running pdftotext and parsing its
 * XHTML. The child's output comes through a pipe and is collected whole, then cut into lines that
 * each open a page or add a word to the latest one. lineAt works on such a page and joins the
 * words at one height into text.
 */
#include "tests/support/PdfText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace quarnell::test {

namespace {

constexpr const char* PdftotextPath = "/usr/bin/pdftotext";

// Runs pdftotext -bbox on the file and returns its XHTML output.
std::string runPdftotext(const std::string& pdfPath) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("PdfText: cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("PdfText: cannot start pdftotext");
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(PdftotextPath, PdftotextPath, "-q", "-bbox", "-enc", "UTF-8", pdfPath.c_str(), "-",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    // Reads to the end before waiting for the child, which would otherwise block on a full pipe.
    // The end is seen only because the parent closed its own writing end first.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A failed exec also ends up here, through the child's exit status 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("PdfText: pdftotext could not read " + pdfPath);
    return output;
}

// The ampersand entity comes last so that nothing is decoded twice: "&amp;lt;" becomes "&lt;" and
// not "<".
std::string unescape(const std::string& text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out = text;
    for (const auto& [entity, plain] : entities) {
        const std::string from = entity;
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1))
            out.replace(at, from.size(), plain);
    }
    return out;
}

}  // namespace

std::vector<PdfPage> readPdfText(const std::string& pdfPath) {
    const std::string xhtml = runPdftotext(pdfPath);
    static const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    // Coordinates may be negative here, unlike a page's size, as a word can reach past the page's
    // edge.
    static const std::regex wordTag(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*?)</word>)re");
    std::vector<PdfPage> pages;
    std::size_t lineStart = 0;
    while (lineStart < xhtml.size()) {
        std::size_t lineEnd = xhtml.find('\n', lineStart);
        // A last line without a newline runs to the end of the text, and lineStart then passes the
        // size and ends the loop.
        if (lineEnd == std::string::npos) lineEnd = xhtml.size();
        const std::string line = xhtml.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::smatch m;
        if (std::regex_search(line, m, pageTag)) {
            pages.push_back(PdfPage{std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, wordTag)) {
            if (pages.empty()) throw std::runtime_error("PdfText: a word outside a page in " + pdfPath);
            pages.back().words.push_back(
                PdfWord{unescape(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return pages;
}

// Compares the upper edges, limits included: y 100 with tolerance 2 takes words from 98 to 102.
// Sorting by xMin gives reading order whatever order the PDF drew them in; no match gives an empty
// string.
std::string lineAt(const PdfPage& page, double y, double tolerance) {
    std::vector<const PdfWord*> found;
    for (const PdfWord& word : page.words)
        if (std::fabs(word.yMin - y) <= tolerance) found.push_back(&word);
    std::sort(found.begin(), found.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    std::string line;
    for (const PdfWord* word : found) {
        if (!line.empty()) line += ' ';
        line += word->text;
    }
    return line;
}

}  // namespace quarnell::test
