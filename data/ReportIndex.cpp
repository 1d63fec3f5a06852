/*
 * Turns the tags of a split into the flat list shown in blocks of 15. buildIndex sorts the
 * selected tags into one list per kind, trimming E files on the way, then appends the B, E and A
 * sections. Each section ends on a block boundary, which the next one relies on to start a block.
 * entriesFrom wraps the result with marks off; applyDefaultChecks and carryOverByName then work on
 * those entries.
 */
#include "data/ReportIndex.h"
#include "data/PerfLineTrim.h"

#include "data/ReportTag.h"
#include "data/TrackCatalogue.h"

#include <algorithm>
#include <unordered_map>

namespace quarnell {

namespace {
constexpr std::size_t kBlock = 15;

// Characters 4 to 6 of the tag: "B01XYZ2" gives "XYZ". The view points into the tag, so the tag
// must outlive it.
std::string_view trackCode(std::string_view tag) {
    return tag.size() > 3 ? tag.substr(3, 3) : std::string_view();
}

// 17 entries grow to 30; an empty or already full list gets nothing.
void padToBlock(std::vector<std::string>& list) {
    while (list.size() % kBlock != 0) list.emplace_back();
}

struct KindLists {
    std::vector<std::string> a, x, e, b, other;
};

// B and E: sorted, each track's reports beginning a new block of 15.
void appendTrackSection(std::vector<std::string>& display, std::vector<std::string>& list) {
    std::sort(list.begin(), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Neighbours are compared after a sort by whole tag, so the characters before the track
        // code decide the order first.
        if (i > 0 && trackCode(list[i]) != trackCode(list[i - 1])) padToBlock(display);
        display.push_back(list[i]);
    }
    padToBlock(display);
}

// A reports in blocks of 15, each block followed by 15 partner entries: row by
// row the X report of the same track (the last one selected wins).
void appendASection(std::vector<std::string>& display, std::vector<std::string>& a,
                    const std::vector<std::string>& x) {
    std::sort(a.begin(), a.end());
    // Padding here makes every slice of 15 below stay inside the list. 17 A reports become 30 rows
    // and, with their partners, 60 entries.
    padToBlock(a);
    std::unordered_map<std::string_view, const std::string*> partners;  // by track code
    for (const std::string& tag : x) partners[trackCode(tag)] = &tag;   // later ones replace earlier
    for (std::size_t start = 0; start < a.size(); start += kBlock) {
        display.insert(display.end(), a.begin() + static_cast<std::ptrdiff_t>(start),
                       a.begin() + static_cast<std::ptrdiff_t>(start + kBlock));
        for (std::size_t row = start; row < start + kBlock; ++row) {
            // Fillers skip the lookup: their empty code would otherwise match an X tag of three
            // characters or fewer.
            const auto it = a[row].empty() ? partners.end() : partners.find(trackCode(a[row]));
            display.push_back(it == partners.end() ? std::string() : *it->second);
        }
    }
}

}  // namespace

std::vector<std::string> buildIndex(const std::string& baseFolder,
                                    const std::vector<std::string>& reportNames, const Settings& settings,
                                    bool perfLinesChanged, const ReportProgress& progress) {
    // Counted ahead with the test the loop's own conditions amount to, so that progress has a
    // fixed total from its first call.
    std::size_t toTrim = 0;
    if (perfLinesChanged && progress)
        toTrim = static_cast<std::size_t>(
            std::count_if(reportNames.begin(), reportNames.end(),
                          [&](const std::string& tag) { return trimmedByIndex(tag, settings); }));
    std::size_t trimmed = 0;
    KindLists lists;
    for (const std::string& tag : reportNames) {
        if (tag.empty() || settings.reportKinds.find(tag[0]) == std::string::npos) continue;
        if (!trackSelected(tag, settings.trackLetters)) continue;
        switch (tag[0]) {
            case 'A': lists.a.push_back(tag); break;
            case 'X': lists.x.push_back(tag); break;
            case 'B': lists.b.push_back(tag); break;
            case 'E':
                lists.e.push_back(tag);
                if (perfLinesChanged) {
                    // Rewrites the file at once: if a later report throws, the earlier ones stay
                    // trimmed although no list is returned.
                    trimEReport(baseFolder, tag, settings.maxPerfLines);
                    if (progress) progress(++trimmed, toTrim);
                }
                break;
            default: lists.other.push_back(tag); break;  // never shown
        }
    }
    std::vector<std::string> display;
    display.reserve(2 * kBlock + 2 * reportNames.size());
    appendTrackSection(display, lists.b);
    appendTrackSection(display, lists.e);
    // X reports appear only as partners, so one whose track has no selected A report is not
    // listed.
    appendASection(display, lists.a, lists.x);
    return display;
}

std::vector<ListEntry> entriesFrom(const std::vector<std::string>& displayList) {
    std::vector<ListEntry> entries;
    entries.reserve(displayList.size());
    for (const std::string& text : displayList) entries.push_back(ListEntry{text, false});
    return entries;
}

void applyDefaultChecks(std::vector<ListEntry>& entries) {
    for (ListEntry& entry : entries) entry.checked = !entry.text.empty() && entry.text[0] != 'X';
}

int firstNonEmpty(const std::vector<ListEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].text.empty()) return static_cast<int>(i);
    return -1;
}

int carryOverByName(std::vector<ListEntry>& fresh, const std::vector<ListEntry>& old,
                    const std::string& selectedText, int defaultSelection) {
    std::unordered_map<std::string, bool> marks;  // the last equal old entry wins
    for (const ListEntry& entry : old) marks[entry.text] = entry.checked;
    int selection = defaultSelection;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // Entries without an old namesake keep the mark they came with. Fillers all share the
        // empty name and so take the mark of the last old filler.
        if (const auto it = marks.find(fresh[i].text); it != marks.end()) fresh[i].checked = it->second;
        // No early exit, so the last match wins; an empty selectedText matches fillers too.
        if (fresh[i].text == selectedText) selection = static_cast<int>(i);
    }
    return selection;
}

}  // namespace quarnell
