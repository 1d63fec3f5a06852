/*
 * Takes scratched entries out of the report files and keeps the list that allows this to be
 * repeated or undone. A name is first turned into candidates, which can be previewed on copies in
 * memory and then applied to the files. A new scratch finds its lines by position and exact text,
 * whereas a recorded one finds them by entryKey, since positions and odds may have changed by
 * then. Undo rebuilds the affected reports and replays the remaining scratches, so the order of
 * the list matters.
 */
#include "scratch/DayScratch.h"

#include "data/PerfLineTrim.h"
#include "data/ReportTag.h"
#include "io/LineCopy.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"

#include <algorithm>
#include <map>
#include <set>

namespace quarnell {

namespace {

using LinePredicate = std::function<bool(std::size_t, const std::string&)>;

// Applies remove to one report file; writes it back only when a table changed.
std::vector<TableChange> scratchReport(const std::string& baseFolder, const std::string& tag,
                                       const LinePredicate& remove) {
    const std::string path = baseFolder + tag;
    if (!fileExists(path)) return {};
    std::vector<std::string> lines = readAllLines(path);
    // Works on the lines in memory; an empty result means that no entry matched, and the file is
    // then left untouched.
    std::vector<TableChange> changes = removeEntries(lines, tag, remove);
    if (changes.empty()) return changes;
    // The report is rebuilt from its twin and the list whenever it is lost.
    SafeFileWriter out(path, Durability::Rebuildable);
    for (const std::string& line : lines) out.writeLine(line);
    out.commit();
    return changes;
}

// The chosen candidates of each report: line number -> the line as found.
std::map<std::string, std::map<std::size_t, std::string>> byReport(
    const std::vector<ScratchCandidate>& chosen) {
    std::map<std::string, std::map<std::size_t, std::string>> reports;
    for (const ScratchCandidate& c : chosen) reports[c.tag][c.line - 1] = c.text;
    return reports;
}

// The predicate keeps a reference to the map, which must outlive it. Index and text must both
// match, so a report edited since the search does not lose whatever line now stands at that
// position.
LinePredicate chosenLines(const std::map<std::size_t, std::string>& lines) {
    return [&lines](std::size_t index, const std::string& line) {
        const auto it = lines.find(index);
        return it != lines.end() && it->second == line;
    };
}

// Applies one recorded scratch to the reports in `only` (all when null).
std::vector<std::string> applyRecorded(const std::string& baseFolder, const Scratch& scratch,
                                       const std::set<std::string>* only) {
    // Grouping the keys by report lets each file be read and written at most once per scratch,
    // however many of its lines were recorded.
    std::map<std::string, std::set<std::string>> keys;
    for (const ScratchedLine& line : scratch.lines)
        if (only == nullptr || only->count(line.tag) != 0) keys[line.tag].insert(line.key);
    std::vector<std::string> changed;
    for (const auto& [tag, tagKeys] : keys) {
        // Captured through a name of its own: clang 14 (the fuzz build)
        // captures no structured binding.
        const auto remove = [&marked = tagKeys](std::size_t, const std::string& line) {
            return marked.count(entryKey(line)) != 0;
        };
        if (!scratchReport(baseFolder, tag, remove).empty()) changed.push_back(tag);
    }
    return changed;
}

// The report file as the split and the index left it, from its twin.
void restoreReport(const std::string& baseFolder, const std::string& tag, const Settings& settings) {
    // A trimmed report differs from a plain copy of its twin, so it has to go through the trimming
    // again.
    if (trimmedByIndex(tag, settings)) {
        trimEReport(baseFolder, tag, settings.maxPerfLines);
        return;
    }
    SafeFileWriter out(baseFolder + tag, Durability::Rebuildable);
    copyLines(baseFolder + twinName(tag), out);
    out.commit();
}

}  // namespace

DayScratches scratchesOfDay(const std::string& baseFolder, const std::string& raceDate) {
    DayScratches list = readScratchList(baseFolder + ScratchListFile);
    if (list.raceDate != raceDate) return DayScratches{raceDate, {}};
    return list;
}

std::vector<ScratchCandidate> findScratchCandidates(const std::string& baseFolder,
                                                    const std::vector<std::string>& tags,
                                                    const std::string& name) {
    std::vector<ScratchCandidate> found;
    const std::string cleaned = scratchName(name);
    // A name of nothing but blanks or control characters ends here, before a report is read.
    if (cleaned.empty()) return found;
    std::set<std::string> seen;
    for (const std::string& tag : tags) {
        // An empty tag would leave just the folder's path, and a tag listed twice would offer the
        // same candidates twice.
        if (tag.empty() || !seen.insert(tag).second || !fileExists(baseFolder + tag)) continue;
        const std::vector<ScratchCandidate> inReport =
            findCandidates(tag, readAllLines(baseFolder + tag), cleaned);
        found.insert(found.end(), inReport.begin(), inReport.end());
    }
    return found;
}

std::vector<TableChange> previewScratch(const std::string& baseFolder,
                                        const std::vector<ScratchCandidate>& chosen) {
    std::vector<TableChange> changes;
    for (const auto& [tag, lines] : byReport(chosen)) {
        if (!fileExists(baseFolder + tag)) continue;
        // The removal and rescaling run on this local copy, through the same removeEntries that
        // applyScratch uses, so the preview shows the same figures as long as the reports stay
        // unchanged.
        std::vector<std::string> report = readAllLines(baseFolder + tag);
        const std::vector<TableChange> inReport = removeEntries(report, tag, chosenLines(lines));
        changes.insert(changes.end(), inReport.begin(), inReport.end());
    }
    return changes;
}

std::vector<TableChange> applyScratch(const std::string& baseFolder, const std::string& raceDate,
                                      const std::string& name, const std::vector<ScratchCandidate>& chosen) {
    DayScratches list = scratchesOfDay(baseFolder, raceDate);
    Scratch scratch{scratchName(name), {}};
    std::vector<TableChange> changes;
    for (const auto& [tag, lines] : byReport(chosen)) {
        const std::vector<TableChange> inReport = scratchReport(baseFolder, tag, chosenLines(lines));
        // A report in which nothing was removed adds no lines to the record, so a later undo does
        // not restore it on this scratch's account.
        if (inReport.empty()) continue;
        changes.insert(changes.end(), inReport.begin(), inReport.end());
        for (const auto& [index, text] : lines) scratch.lines.push_back({tag, entryKey(text)});
    }
    // When no report changed, the list file is not written either, and a list of another date
    // stays in place.
    if (!scratch.lines.empty()) {
        list.scratches.push_back(std::move(scratch));
        writeScratchList(baseFolder + ScratchListFile, list);
    }
    return changes;
}

std::vector<std::string> reapplyScratches(const std::string& baseFolder, const std::string& raceDate) {
    const DayScratches list = scratchesOfDay(baseFolder, raceDate);
    std::vector<std::string> changed;
    // Each scratch works on the lines the earlier ones left, and a report changed by several of
    // them is named once.
    for (const Scratch& scratch : list.scratches)
        for (const std::string& tag : applyRecorded(baseFolder, scratch, nullptr))
            if (std::find(changed.begin(), changed.end(), tag) == changed.end()) changed.push_back(tag);
    return changed;
}

std::vector<std::string> undoScratch(const std::string& baseFolder, const std::string& raceDate,
                                     std::size_t index, const Settings& settings) {
    DayScratches list = scratchesOfDay(baseFolder, raceDate);
    // A list of another date comes back empty, so every index is out of range for it and nothing
    // is written.
    if (index >= list.scratches.size()) return {};
    const DayScratches undone{raceDate, {list.scratches[index]}};
    // Taken from a copy of the one scratch, before the erase below shifts the later scratches down
    // to its index.
    const std::vector<std::string> restored = reportsChangedByScratches(undone);
    list.scratches.erase(list.scratches.begin() + static_cast<std::ptrdiff_t>(index));
    const std::set<std::string> only(restored.begin(), restored.end());
    for (const std::string& tag : restored)
        if (fileExists(baseFolder + tag)) restoreReport(baseFolder, tag, settings);
    // Rebuilding brought back the lines of the other scratches too, so those are removed again,
    // but only in the rebuilt reports; the others still have them removed.
    for (const Scratch& scratch : list.scratches) applyRecorded(baseFolder, scratch, &only);
    // Written last: if rebuilding or replaying throws, the list file still holds the scratch.
    writeScratchList(baseFolder + ScratchListFile, list);
    return restored;
}

std::vector<std::string> reportsChangedByScratches(const DayScratches& list) {
    std::vector<std::string> tags;
    for (const Scratch& scratch : list.scratches)
        for (const ScratchedLine& line : scratch.lines)
            if (std::find(tags.begin(), tags.end(), line.tag) == tags.end()) tags.push_back(line.tag);
    return tags;
}

}  // namespace quarnell
