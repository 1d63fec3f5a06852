#include "data/Split.h"

#include "data/PerfLineTrim.h"
#include "data/ReportTag.h"
#include "io/ByteStream.h"
#include "io/FileError.h"
#include "io/LineCopy.h"
#include "io/TextFile.h"
#include "io/ProgramFiles.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace quarnell {

namespace {
constexpr std::size_t kReadSize = 1 << 20;  // bytes of the day text read at a time
constexpr char kCtrlZ = 26;
constexpr char kFormFeed = 12;
constexpr char kReportMark = 2;

// The first form feed or byte 2 in [begin, end), or end.
const char* nextMarker(const char* begin, const char* end) {
    const auto size = static_cast<std::size_t>(end - begin);
    const void* ff = std::memchr(begin, kFormFeed, size);
    const char* stop = ff != nullptr ? static_cast<const char*>(ff) : end;
    const void* mark = std::memchr(begin, kReportMark, static_cast<std::size_t>(stop - begin));
    return mark != nullptr ? static_cast<const char*>(mark) : stop;
}

// A deletion that takes longer than this waits on the disk (one that discards
// the freed blocks): the files after it are moved aside instead.
constexpr std::chrono::milliseconds kWaitingDeletion{1};

// Removes the report files and twins of the named reports, going on past a
// failure; throws the first failure at the end. progress(k) after the k-th
// report. With `retired`, once a deletion is found waiting on the disk, each
// further file is moved to its name + ".part" instead and that name added to
// `retired`.
void removeReportFiles(const std::string& baseFolder, const std::vector<const std::string*>& tags,
                       const std::function<void(std::size_t)>& progress = {},
                       std::vector<std::string>* retired = nullptr) {
    std::optional<FileError> firstError;
    bool moveAside = false;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const std::string& tag = *tags[k];
        for (const std::string& path : {baseFolder + tag, baseFolder + twinName(tag)}) {
            try {
                if (!moveAside) {
                    const auto start = std::chrono::steady_clock::now();
                    removeFileIfExists(path);
                    moveAside =
                        retired != nullptr && std::chrono::steady_clock::now() - start > kWaitingDeletion;
                } else if (fileExists(path)) {
                    renameFile(path, path + ".part");
                    retired->push_back(path + ".part");
                }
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

// One file of the report being written. Consecutive lines of the piece being
// split gather as one span of its bytes and go to the file in one write.
class ReportSplitter::Output {
public:
    explicit Output(const std::string& path) : writer_(path) {}
    // The bytes [begin, end) of the current piece: whole lines with CR LF.
    void span(const char* begin, const char* end) {
        if (begin != end_) {
            flush();
            begin_ = begin;
        }
        end_ = end;
    }
    // A line of our own (without its end), written with CR LF.
    void owned(std::string_view line) {
        flush();
        writer_.writeLine(line);
    }
    // Before the piece's bytes go away.
    void flush() {
        if (begin_ != end_)
            writer_.writeRaw(std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)));
        begin_ = end_ = nullptr;
    }
    void close() {
        flush();
        writer_.close();
    }

private:
    LineWriter writer_;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
};

ReportSplitter::ReportSplitter(std::string baseFolder, std::vector<std::string>& reportNames,
                               const Settings* trimFor, ReportProgress progress)
    : baseFolder_(std::move(baseFolder)),
      names_(reportNames),
      trimFor_(trimFor),
      progress_(std::move(progress)) {
    names_.clear();
}

ReportSplitter::~ReportSplitter() {
    if (!finished_) abandon();
}

void ReportSplitter::feed(std::string_view bytes) {
    if (ended_ || bytes.empty()) return;
    if (const void* z = std::memchr(bytes.data(), kCtrlZ, bytes.size()); z != nullptr) {
        bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()));
        ended_ = true;
    }
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (pendingAny_) {  // the line the last piece cut
        const void* lf = std::memchr(p, '\n', bytes.size());
        if (lf == nullptr) {
            pending_.append(p, end);
            return;
        }
        pending_.append(p, static_cast<const char*>(lf));
        ownedLine(pending_);
        pending_.clear();
        pendingAny_ = false;
        p = static_cast<const char*>(lf) + 1;
    }
    const char* marker = nextMarker(p, end);
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lf == nullptr) {
            pending_.assign(p, end);
            pendingAny_ = true;
            break;
        }
        if (marker < p) marker = nextMarker(p, end);
        // A clean line ends with CR LF and holds no other CR: its bytes are
        // the file's bytes as they stand.
        const bool clean =
            lf > p && lf[-1] == '\r' && std::memchr(p, '\r', static_cast<std::size_t>(lf - 1 - p)) == nullptr;
        if (clean) {
            line(p, lf + 1, marker < lf);
        } else {
            ownedLine(std::string_view(p, static_cast<std::size_t>(lf - p)));
        }
        p = lf + 1;
    }
    flushSpans();
}

void ReportSplitter::line(const char* begin, const char* end, bool marker) {
    const std::string_view text(begin, static_cast<std::size_t>(end - begin) - 2);
    if (marker) {
        if (std::optional<std::string> tag = reportTag(text)) startReport(*tag);
    }
    if (!report_) return;
    if (!trim_ || trim_->keep(text)) report_->span(begin, end);
    if (twin_) twin_->span(begin, end);
}

void ReportSplitter::ownedLine(std::string_view raw) {
    scratch_.clear();
    for (char c : raw)
        if (c != '\r') scratch_ += c;
    if (isMarkerLine(scratch_)) {
        if (std::optional<std::string> tag = reportTag(scratch_)) startReport(*tag);
    }
    if (!report_) return;
    if (!trim_ || trim_->keep(scratch_)) report_->owned(scratch_);
    if (twin_) twin_->owned(scratch_);
}

void ReportSplitter::startReport(const std::string& tag) {
    closeReport();
    // Named before its files exist, so that a failure removes every file
    // this split wrote.
    names_.push_back(tag);
    trim_.reset();
    if (trimFor_ != nullptr && trimmedByIndex(tag, *trimFor_)) trim_.emplace(trimFor_->maxPerfLines);
    // LineWriter removes a file left from an earlier split and creates it
    // afresh (emptying and rewriting would make the file system flush it).
    report_ = std::make_unique<Output>(baseFolder_ + tag);
    // An E report's twin is the untouched source of its later trims: always a
    // file of its own.
    if (trim_ || !linksWork_ || tag[0] == 'E') twin_ = std::make_unique<Output>(baseFolder_ + twinName(tag));
    if (progress_) progress_(names_.size(), 0);
}

void ReportSplitter::flushSpans() {
    if (report_) report_->flush();
    if (twin_) twin_->flush();
}

// The twin of a report other than E is its second name; where the file
// system has none, a copy of the report file.
void ReportSplitter::closeReport() {
    if (!report_) return;
    report_->close();
    report_.reset();
    if (twin_) {
        twin_->close();
        twin_.reset();
        return;
    }
    const std::string report = baseFolder_ + names_.back();
    const std::string twin = baseFolder_ + twinName(names_.back());
    if (linkFile(report, twin)) return;
    linksWork_ = false;
    LineWriter copy(twin);
    copy.writeRaw(readAllBytes(report));
    copy.close();
}

void ReportSplitter::finish() {
    if (pendingAny_) {  // a last line without LF
        ownedLine(pending_);
        pending_.clear();
        pendingAny_ = false;
    }
    closeReport();
    finished_ = true;
}

void ReportSplitter::abandon() {
    finished_ = true;
    pending_.clear();
    pendingAny_ = false;
    report_.reset();  // closed quietly
    twin_.reset();
    std::vector<const std::string*> made;
    for (const std::string& tag : names_) made.push_back(&tag);
    try {
        removeReportFiles(baseFolder_, made);
    } catch (const FileError&) {}  // the first failure is the one to report
    names_.clear();
}

void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  const Settings* trimFor, const ReportProgress& progress) {
    // A split that does not finish leaves no part of the day behind: the day
    // text stays the only copy, and no join may replace it by a part.
    ReportSplitter splitter(baseFolder, reportNames, trimFor, progress);
    const std::unique_ptr<ByteSource> text = openFileSource(baseFolder + DayTextFile);
    std::vector<char> buffer(kReadSize);
    for (std::size_t n; (n = text->read(buffer.data(), buffer.size())) > 0;)
        splitter.feed(std::string_view(buffer.data(), n));
    splitter.finish();
}

DecodedDay decodeAndSplit(const std::string& datPath, const std::string& baseFolder,
                          const std::string& installationId, std::vector<std::string>& reportNames,
                          std::exception_ptr& splitError, const Settings* trimFor,
                          const ReportProgress& progress) {
    ReportSplitter splitter(baseFolder, reportNames, trimFor, progress);
    splitError = nullptr;
    const DecodedDay day = decodeDayFile(
        datPath, baseFolder + DayTextFile, installationId,
        [&](std::string_view text) {
            if (splitError) return;
            try {
                splitter.feed(text);
            } catch (...) {
                // The day text is still written whole: it is the day.
                splitError = std::current_exception();
                splitter.abandon();
            }
        },
        Durability::Rebuildable);
    // A file of only its header wrote nothing: the text of before stays, unsplit.
    if (splitError || day.headerOnly()) return day;
    try {
        splitter.finish();
    } catch (...) {
        splitError = std::current_exception();
        splitter.abandon();
    }
    return day;
}

void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                 const ReportProgress& progress, std::vector<std::string>* retired) {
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
    removeReportFiles(baseFolder, joined, removed, retired);
}

void removeRetiredFiles(std::vector<std::string>& retired) {
    for (const std::string& path : retired) {
        try {
            removeFile(path);
        } catch (const FileError&) {}  // a leftover, never anything of the user's
    }
    retired.clear();
}

}  // namespace quarnell
