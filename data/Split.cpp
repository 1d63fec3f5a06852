#include "data/Split.h"

#include "io/FileError.h"
#include "data/ReportTag.h"
#include "io/TextFile.h"
#include "io/ProgramFiles.h"

#include <unistd.h>
#include <memory>
#include <optional>
#include <unordered_set>

namespace quarnell {

namespace {
constexpr std::size_t kScheduleLineLength = 63;

// The two files of the report being written.
class ReportPair {
public:
    void open(const std::string& baseFolder, const std::string& tag) {
        close();
        // A file left from an earlier split is unlinked rather than emptied:
        // emptying and rewriting makes the file system flush it at close.
        const std::string reportPath = baseFolder + tag;
        const std::string twinPath = baseFolder + twinName(tag);
        ::unlink(reportPath.c_str());
        ::unlink(twinPath.c_str());
        report_ = std::make_unique<LineWriter>(reportPath);
        twin_ = std::make_unique<LineWriter>(twinPath);
    }
    bool isOpen() const { return twin_ != nullptr; }
    void writeLine(std::string_view line) {
        report_->writeLine(line);
        twin_->writeLine(line);
    }
    void close() {
        if (report_) report_->close();
        if (twin_) twin_->close();
        report_.reset();
        twin_.reset();
    }

private:
    std::unique_ptr<LineWriter> report_;
    std::unique_ptr<LineWriter> twin_;
};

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

void copyLines(const std::string& from, SafeFileWriter& to) {
    LineReader reader(from);
    std::string line;
    while (reader.next(line)) to.writeLine(line);
}
}  // namespace

void loadSchedule(const std::string& path, std::vector<std::string>& scheduleLines) {
    LineReader reader(path);
    scheduleLines.clear();
    std::string line;
    while (reader.next(line)) scheduleLines.push_back(line.substr(0, kScheduleLineLength));
}

void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames) {
    LineReader reader(baseFolder + DayTextFile);
    reportNames.clear();
    ReportPair files;
    std::string line;
    while (reader.next(line)) {
        if (std::optional<std::string> tag = reportTag(line)) {
            files.close();
            // Named before its files exist, so a join after a failure finds
            // every file this split wrote.
            reportNames.push_back(*tag);
            files.open(baseFolder, *tag);
        }
        if (files.isOpen()) files.writeLine(line);
    }
    files.close();
}

void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames) {
    const std::string textPath = baseFolder + DayTextFile;
    // Without report names there is nothing to join back: the text stays as it
    // is (so a second join, e.g. a repeated close, never empties it).
    if (!fileExists(textPath) || reportNames.empty()) return;

    SafeFileWriter text(textPath);
    std::unordered_set<std::string> copied;
    for (const std::string& tag : reportNames) {
        // Only names a split can give; a repeated tag's files hold its last section.
        if (!usableTag(tag) || !copied.insert(tag).second) continue;
        const std::string source = joinSource(baseFolder, tag);
        if (!source.empty()) copyLines(source, text);
    }
    text.commit();

    // The text is in place: only now do the report files go.
    reportNames.clear();
    std::optional<FileError> firstError;
    for (const std::string& tag : copied) {
        for (const std::string& path : {baseFolder + tag, baseFolder + twinName(tag)}) {
            try {
                removeFileIfExists(path);
            } catch (const FileError& e) {
                if (!firstError) firstError = e;
            }
        }
    }
    if (firstError) throw *firstError;
}

}  // namespace quarnell
