// The PCL stream of a whole generated day, byte for byte, in every layout,
// paper and duplex setting: a print file of over 1000 reports as the print
// job writes it, followed by pages that take the renderer's other paths
// (pieces of long pages, flowing groups, long blank runs, cut lines, line
// feeds inside lines, the byte 2, blank and empty pages, a last line without
// its end). Each stream is known by its length and its FNV-1a key, taken from
// the renderer as it printed these sheets; any byte that moves changes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Decoder.h"
#include "data/ListEntry.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "platform/Hash.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

namespace {

// `count` lines "<prefix><k>" of `width` characters or more, CR LF each.
std::string lines(int count, const std::string& prefix, std::size_t width = 0) {
    std::string text;
    for (int k = 1; k <= count; ++k) {
        std::string line = prefix + std::to_string(k);
        if (line.size() < width) line.append(width - line.size(), '=');
        text += line + "\r\n";
    }
    return text;
}

// `count` blank lines, empty ones and ones of white space in turn.
std::string blanks(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += k % 2 == 0 ? "\r\n" : " \t\r\n";
    return text;
}

// Pages beyond what a real day holds, each ended by a form feed but the last.
std::string unusualPages() {
    std::string text;
    // A page of 700 lines in blocks of 9: pieces in every layout.
    for (int b = 0; b < 70; ++b) text += lines(9, "P" + std::to_string(b) + "-") + "\r\n";
    text += "\x0C";
    // One block longer than any piece.
    text += lines(530, "LONG", 60) + "\x0C";
    // Blocks the even rule cannot print readably: the text flows.
    text += lines(282, "F") + "\r\n" + lines(21, "G") + "\r\n" + lines(20, "H") + "\r\n" + lines(28, "I");
    text += "\x0C";
    text += lines(3, "S") + "\r\n" + lines(130, "T") + "\x0C";
    // Runs of blank lines longer than a group, before, between and after text.
    text += blanks(100) + lines(5, "A") + blanks(95) + lines(4, "B") + blanks(200) + "\x0C";
    // Lines cut at 80 characters, lone line feeds dropped, CR-only ends, the
    // byte 2 as text, bytes of the upper half and control bytes.
    text += std::string(120, 'W') + "\r\n" + "ab\ncd\n\nef\r" + "\x02 two \x02\r" +
            "\xDA\xC4\xC4\xBF \x01\x1B\r\n";
    text += "\x0C";
    // An all-blank page, an empty page, a page of one line, then a last line
    // without its end.
    text += blanks(7) + "\x0C\x0C" + "ONE\x0C" + "LAST LINE";
    return text;
}

struct Expected {
    char code;
    bool legal;
    bool duplex;
    std::size_t size;
    const char* key;
};

TEST(PrintPclRendererDay, EveryLayoutPaperAndDuplexByteForByte) {
    const quarnell::testing::TempFolder folder("pcl_day");
    const std::string base = folder.path();
    std::filesystem::create_directories(base + "Data");
    quarnell::writeSampleDayFile(base + "Data/Quarnell.DAT", {1020, 19000, 1});
    quarnell::decodeDayFile(base + "Data/Quarnell.DAT", base + "Quarnell.TXT", "0000");
    std::vector<std::string> names;
    quarnell::splitReports(base, names);
    std::vector<quarnell::ListEntry> entries;
    for (const std::string& name : names) entries.push_back({name, true});
    const std::string prn = base + "Quarnell.PRN";
    quarnell::writePrintFile(prn, base, entries, {'3', "14:03:09", "0127"});
    quarnell::writeAllBytesSafely(prn, quarnell::readAllBytes(prn) + unusualPages());

    // 'I' prints as 'J'; landscape sheets have no duplex.
    const Expected expected[] = {
        {'J', false, false, 22313978, "725d08c42bd78c10"}, {'J', false, true, 22323283, "6b8eb18ca026319f"},
        {'J', true, false, 22338437, "f59a97f068b77009"},  {'J', true, true, 22347602, "e2cdee4b935a3a5a"},
        {'I', false, false, 22313978, "725d08c42bd78c10"}, {'I', true, true, 22347602, "e2cdee4b935a3a5a"},
        {'H', false, false, 22580936, "1e74b33415f506ca"}, {'H', false, true, 22590096, "1e48104c24b846d4"},
        {'H', true, false, 22602949, "91633ac4aa963fb2"},  {'H', true, true, 22612084, "d5640e7ad9bb39bd"},
        {'G', false, false, 22398503, "cca0739331ca77a2"}, {'G', false, true, 22398503, "cca0739331ca77a2"},
        {'G', true, false, 22407808, "7518f6a8ee8a567b"},  {'G', true, true, 22407808, "7518f6a8ee8a567b"},
    };
    const std::string pcl = base + "Quarnell.PCL";
    for (const Expected& e : expected) {
        quarnell::renderPclJob(prn, pcl, e.code, e.legal, e.duplex);
        const std::string bytes = quarnell::readAllBytes(pcl);
        const std::string name =
            std::string(1, e.code) + (e.legal ? " legal" : " letter") + (e.duplex ? " duplex" : "");
        EXPECT_EQ(bytes.size(), e.size) << name;
        EXPECT_EQ(quarnell::platform::stableKey(bytes), e.key) << name;
    }
}

}  // namespace
