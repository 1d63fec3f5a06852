#include "data/Split.h"

#include "data/PerfLineTrim.h"
#include "data/ReportTag.h"
#include "io/FileError.h"
#include "io/LineCopy.h"
#include "io/TextFile.h"
#include "io/ProgramFiles.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace quarnell {

namespace {
constexpr std::size_t kChunk = 1 << 16;  // bytes gathered before they go to a file

void appendLine(std::string& bytes, std::string_view line) {
    bytes.append(line);
    bytes.append("\r\n");
}

// The two files of the report being written. The lines gather in a buffer of
// our own and go to the files kChunk bytes at a time. With a trim, the report
// file gets only the lines the trim keeps, the twin every line; without one
// both files get the same bytes from one buffer.
class ReportPair {
public:
    void open(const std::string& baseFolder, const std::string& tag, std::optional<PerfLineTrim> trim) {
        close();
        // LineWriter removes a file left from an earlier split and creates it
        // afresh (emptying and rewriting would make the file system flush it).
        report_ = std::make_unique<LineWriter>(baseFolder + tag);
        twin_ = std::make_unique<LineWriter>(baseFolder + twinName(tag));
        trim_ = trim;
    }
    bool isOpen() const { return twin_ != nullptr; }
    void writeLine(std::string_view line) {
        appendLine(twinBytes_, line);
        if (trim_ && trim_->keep(line)) appendLine(reportBytes_, line);
        if (twinBytes_.size() >= kChunk) flush();
    }
    void close() {
        if (!isOpen()) return;
        flush();
        report_->close();
        twin_->close();
        report_.reset();
        twin_.reset();
    }
    // Drops the buffers and closes the files quietly (after a failure).
    void abandon() {
        twinBytes_.clear();
        reportBytes_.clear();
        report_.reset();
        twin_.reset();
    }

private:
    void flush() {
        report_->writeRaw(trim_ ? reportBytes_ : twinBytes_);
        twin_->writeRaw(twinBytes_);
        twinBytes_.clear();
        reportBytes_.clear();
    }

    std::unique_ptr<LineWriter> report_;
    std::unique_ptr<LineWriter> twin_;
    std::optional<PerfLineTrim> trim_;
    std::string twinBytes_;
    std::string reportBytes_;
};

// Removes the report files and twins of the named reports, going on past a
// failure; throws the first failure at the end. progress(k) after the k-th report.
void removeReportFiles(const std::string& baseFolder, const std::vector<const std::string*>& tags,
                       const std::function<void(std::size_t)>& progress = {}) {
    std::optional<FileError> firstError;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const std::string& tag = *tags[k];
        for (const std::string& path : {baseFolder + tag, baseFolder + twinName(tag)}) {
            try {
                removeFileIfExists(path);
            } catch (const FileError& e) {
                if (!firstError) firstError = e;
            }
        }
        if (progress) progress(k + 1);
    }
    if (firstError) throw FileError(*firstError);
}

// The file the join takes a report from: the twin for E reports (untrimmed),
// the report file (with any edits) for the others; the other file when that
// one is gone. Empty when neither exists.
std::string joinSource(const std::string& baseFolder, const std::string& tag) {
    std::string first = baseFolder + tag;
    std::string second = baseFolder + twinName(tag);
    if (!tag.empty() && tag[0] == 'E') std::swap(first, second);
    if (fileExists(first)) return first;
    if (fileExists(second)) return second;
    return {};
}

}  // namespace

void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  const Settings* trimFor, const ReportProgress& progress) {
    reportNames.clear();
    ReportPair files;
    try {
        LineReader reader(baseFolder + DayTextFile);
        std::string line;
        while (reader.next(line)) {
            if (std::optional<std::string> tag = reportTag(line)) {
                files.close();
                // Named before its files exist, so that a failure removes every
                // file this split wrote.
                reportNames.push_back(*tag);
                std::optional<PerfLineTrim> trim;
                if (trimFor != nullptr && trimmedByIndex(*tag, *trimFor)) trim.emplace(trimFor->maxPerfLines);
                files.open(baseFolder, *tag, trim);
                if (progress) progress(reportNames.size(), 0);
            }
            if (files.isOpen()) files.writeLine(line);
        }
        files.close();
    } catch (...) {
        // A split that did not finish leaves no part of the day behind: the
        // day text stays the only copy, and no join may replace it by a part.
        files.abandon();
        std::vector<const std::string*> made;
        for (const std::string& tag : reportNames) made.push_back(&tag);
        try {
            removeReportFiles(baseFolder, made);
        } catch (const FileError&) {}  // the first failure is the one to report
        reportNames.clear();
        throw;
    }
}

void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                 const ReportProgress& progress) {
    const std::string textPath = baseFolder + DayTextFile;
    // Without report names there is nothing to join back: the text stays as it
    // is (so a second join, e.g. a repeated close, never empties it).
    if (!fileExists(textPath) || reportNames.empty()) return;

    SafeFileWriter text(textPath);  // buffers its writes itself
    std::unordered_set<std::string_view> seen;
    seen.reserve(reportNames.size());
    std::vector<const std::string*> joined;  // in the order of the text, as the split made them
    for (const std::string& tag : reportNames) {
        // Only names a split can give; a repeated tag's files hold its last section.
        if (!usableTag(tag) || !seen.insert(tag).second) continue;
        const std::string source = joinSource(baseFolder, tag);
        // The day text never loses a report: without one, it stays as it is.
        if (source.empty())
            throwFileError("Cannot find the report", baseFolder + tag,
                           "neither it nor its twin \"" + twinName(tag) + "\" is left, so \"" + DayTextFile +
                               "\" is kept as it was");
        copyLines(source, text);
        joined.push_back(&tag);
        if (progress) progress(joined.size(), 2 * reportNames.size());
    }
    text.commit();

    // The text is in place: only now do the report files go, in the order the
    // split made them. The names are cleared first: a later join must not look
    // for files already gone. (swap keeps the names `joined` points at.)
    std::vector<std::string> names;
    names.swap(reportNames);
    std::function<void(std::size_t)> removed;
    if (progress) removed = [&](std::size_t k) { progress(names.size() + k, 2 * names.size()); };
    removeReportFiles(baseFolder, joined, removed);
}

}  // namespace quarnell
