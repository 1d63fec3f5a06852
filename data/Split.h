#pragma once
// Splitting the day text "Quarnell.TXT" into one file per report (plus its twin)
// and joining the report files back. Both stream line by line with the
// program's line rules (LineReader / LineWriter).
#include "data/Decoder.h"
#include "data/PerfLineTrim.h"
#include "settings/Settings.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// Told how far a split or join has come: the steps done so far and the whole
// number (0 when not known yet). A split's step is a report; a join has two per
// report, one for writing it back and one for removing (or moving) its files.
using ReportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Cuts a day text that arrives in pieces (the file read in chunks, or the
// decoder's output as it is made) into the report files and twins of
// splitReports, with the program's line rules. Lines ended by CR LF go to the
// files straight from the pieces given, with no copy of their own; only a line
// that a piece cuts, or one whose ends must be mended, is gathered first.
// The twin of a report other than E, which holds the same bytes as its report
// file, is a second name of the report file (a hard link) where the file
// system has them: every later write of a report file replaces it by a new
// file, so the twin keeps the split's bytes, and the join, which takes these
// reports from their report files, removes the bytes once. An E report's twin,
// the untouched source of its trims, is always a file of its own.
class ReportSplitter {
public:
    // reportNames is cleared and then receives the tags in the order met.
    ReportSplitter(std::string baseFolder, std::vector<std::string>& reportNames,
                   const Settings* trimFor = nullptr, ReportProgress progress = {});
    ~ReportSplitter();  // abandon() unless finish() ran
    ReportSplitter(const ReportSplitter&) = delete;
    ReportSplitter& operator=(const ReportSplitter&) = delete;

    // The next piece of the text; a Ctrl-Z ends the text, later bytes are
    // ignored. Throws FileError.
    void feed(std::string_view bytes);
    // The text is complete: its last line and the last report's files are
    // written. Throws FileError.
    void finish();
    // Stops after a failure: removes every file this split wrote and clears
    // reportNames, so the day text stays the only copy of the day.
    void abandon();

private:
    class Output;
    void line(const char* begin, const char* end, bool clean);
    void ownedLine(std::string_view raw);
    void startReport(const std::string& tag);
    void closeReport();
    void flushSpans();

    std::string baseFolder_;
    std::vector<std::string>& names_;
    const Settings* trimFor_;
    ReportProgress progress_;
    std::unique_ptr<Output> report_;
    std::unique_ptr<Output> twin_;  // none while the twin is to be a link
    std::optional<PerfLineTrim> trim_;
    std::string pending_;  // a line cut by the end of the last piece
    std::string scratch_;  // a line whose ends are mended
    bool pendingAny_ = false;
    bool ended_ = false;
    bool finished_ = false;
    bool linksWork_ = true;
};

// Cuts baseFolder + "Quarnell.TXT" at its tagged marker lines into the files
// baseFolder + tag and baseFolder + twinName(tag); lines before the first tag
// are dropped. reportNames is replaced by the tags in the order met (full tags,
// any number). With trimFor, each E report that buildIndex with
// perfLinesChanged would trim for those settings is written trimmed at once
// (its twin in full), the same bytes that trim would give. Throws FileError;
// a split that fails part-way removes the files it wrote and leaves
// reportNames empty, so the day text stays the only copy of the day.
void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  const Settings* trimFor = nullptr, const ReportProgress& progress = {});

// Decodes the day file at datPath into baseFolder + "Quarnell.TXT" as
// decodeDayFile does and splits the text as splitReports does, in one pass:
// the decoded bytes go to the day text and, from the same buffer, to the
// report files. The day text is not put on the disk (it is rebuilt from the
// day file at every start). When the split fails, the decoding still ends and
// the day text is replaced; the split's files are removed, reportNames is
// left empty, and the split's error is given in splitError (null otherwise).
// When the decoding fails, the day text stays as it was, no report file is
// left, and its FileError is thrown.
DecodedDay decodeAndSplit(const std::string& datPath, const std::string& baseFolder,
                          const std::string& installationId, std::vector<std::string>& reportNames,
                          std::exception_ptr& splitError, const Settings* trimFor = nullptr,
                          const ReportProgress& progress = {});

// Writes the reports named in reportNames back into baseFolder + "Quarnell.TXT"
// (E reports from their twins, others from their report files; when that file
// is gone, from the other one), beside the old text and renamed over it; only
// then deletes the report files and twins, and clears reportNames. Does
// nothing when Quarnell.TXT does not exist or reportNames is empty. Throws
// FileError; when a named report has neither file, or writing fails, the old
// text and every report file stay (the error names the missing report).
// With `retired`, once a deletion is found waiting on the disk (one that
// discards what it frees), the further files are not deleted but moved out of
// the way under their name + ".part" (which no report can be called), a step
// that does not wait, and these names are added to `retired`, to be deleted
// by removeRetiredFiles when nothing waits for it any more.
void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                 const ReportProgress& progress = {}, std::vector<std::string>* retired = nullptr);

// Deletes the files a join moved out of the way, going on past any failure (a
// file left behind is only a leftover), and empties `retired`.
void removeRetiredFiles(std::vector<std::string>& retired);

}  // namespace quarnell
