// The sample day generator: the day file's blocks and encoding (decoded here
// by hand, independently of the program's decoder), and the report structure
// the program relies on: tagged marker lines, identification lines, E blocks
// and odds tables.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "io/TextFile.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

namespace {

using quarnell::SampleDayOptions;

// Swaps the two halves of the byte and inverts all bits: 0xEB becomes 0xBE, then 0x41, which is
// 'A'. Applying it twice gives the byte back, so the same step encodes. The cast drops the bits
// that the shift moves above the byte.
std::uint8_t decodeByte(std::uint8_t b) {
    return static_cast<std::uint8_t>(~((b << 4) | (b >> 4)));
}

// The day file decoded as the program does it: N blocks after the header, the
// marker byte and the three after it replaced by the identification.
std::string decodeByHand(const std::string& file, const std::string& id, std::uint16_t& raceDay,
                         std::size_t& blocks) {
    // The header starts with two 16-bit numbers, low byte first: the count of data blocks, then
    // the race day. The casts to unsigned keep bytes above 127 from turning negative.
    blocks = static_cast<unsigned char>(file[0]) | static_cast<unsigned char>(file[1]) << 8;
    raceDay = static_cast<std::uint16_t>(static_cast<unsigned char>(file[2]) |
                                         static_cast<unsigned char>(file[3]) << 8);
    std::string text;
    int run = 0;
    // Data starts after the 4096-byte header and is read to the end of the file, not to the stored
    // count, so a test can compare the two.
    for (std::size_t i = 4096; i < file.size(); ++i) {
        const std::uint8_t t = decodeByte(static_cast<std::uint8_t>(file[i]));
        // run is the place within the four-byte identification spot, 1 to 4, or 0 outside it. With
        // the id "7Q" the spot becomes "7Q00": places past the end of the id are filled with '0',
        // and the three bytes after the marker are dropped whatever they hold.
        if (t == 1) run = 1;
        if (run > 0) {
            text += run <= static_cast<int>(id.size()) ? id[static_cast<std::size_t>(run - 1)] : '0';
            run = run == 4 ? 0 : run + 1;
        } else {
            text += static_cast<char>(t);
        }
    }
    return text;
}

// Splits at CR LF. A last line without a line end is kept, and a text that ends with one gives no
// empty line after it.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            result.push_back(text.substr(start));
            break;
        }
        result.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

// A form feed or byte 2 anywhere in the line is enough; reportsOf also asks for a tag.
bool isMarker(const std::string& line) {
    return line.find_first_of("\x0C\x02") != std::string::npos;
}

// Empty both when there is no '@' and when a blank follows it directly. The cast to unsigned lets
// bytes above 127 belong to a tag.
std::string tagOf(const std::string& line) {
    const auto at = line.find('@');
    if (at == std::string::npos) return "";
    std::size_t end = at + 1;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    return line.substr(at + 1, end - at - 1);
}

// The marker line itself is the first of the report's lines.
struct Report {
    std::string tag;
    std::vector<std::string> lines;
};

// The reports of a text as the split cuts it: at tagged marker lines.
std::vector<Report> reportsOf(const std::string& text) {
    std::vector<Report> reports;
    for (const std::string& line : lines(text)) {
        // A marker without a tag starts nothing and stays in the current report; lines ahead of
        // the first tagged marker are left out.
        if (isMarker(line) && !tagOf(line).empty()) reports.push_back({tagOf(line), {}});
        if (!reports.empty()) reports.back().lines.push_back(line);
    }
    return reports;
}

const std::string TopBorder = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
const std::string BottomBorder =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";
// Compared at index 69 exactly, the column where the first odds field of the entry lines begins.
const std::string OddsHeader = "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4";

// Index 63 is the last one read, hence the least size of 64.
bool isPerformanceLine(const std::string& line) {
    return line.size() >= 64 && line[41] == '\xB3' && line[63] == '\xB3';
}
// The two points belong to the odds fields at 69 to 72 and 74 to 77, four characters each.
bool isEntryLine(const std::string& line) {
    return line.size() == 80 && line[71] == '.' && line[76] == '.';
}

// Maps each three-letter track code to the letter of its row, so "Tam" in the first row is 'A' and
// "Sar" in the 25th is 'Y'. The position of a row sets its letter: a row put in the middle shifts
// all that follow.
const std::map<std::string, char> CatalogueGroups = [] {
    const std::vector<std::string> rows = {"Tam",
                                           "GGx Fer SRx Sac Fno",
                                           "SAx Dmr LRC LAx",
                                           "Del",
                                           "Cby EmD",
                                           "GPx GPW OTC",
                                           "WOx",
                                           "Ind",
                                           "APx Haw FAN",
                                           "Mth Med",
                                           "CDx Kee TPx ElP KDx",
                                           "FGx LaD",
                                           "Pim Lrl Tim Cnl",
                                           "Pen",
                                           "MVR Tdn BtP PrM",
                                           "Prx",
                                           "PID FEx",
                                           "OPx RPx WRD FMT",
                                           "Sun TuP Zia Ril SrP",
                                           "LSx Hou Ret",
                                           "DeD EvD",
                                           "CTx",
                                           "Mnr",
                                           "FLx",
                                           "Bel Aqu Sar"};
    std::map<std::string, char> groups;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Codes are three characters and one space, so the step is 4; a double space in a row
        // would break the codes after it.
        for (std::size_t i = 0; i < rows[r].size(); i += 4)
            groups[rows[r].substr(i, 3)] = static_cast<char>('A' + r);
    }
    return groups;
}();

TEST(SampleDay, EncodingRoundTripsThroughBlocksAndMarkers) {
    for (int reports : {4, 40}) {
        SCOPED_TRACE(reports);
        const SampleDayOptions options{reports, 12345, 7};
        const std::string text = quarnell::makeSampleText(options);
        const std::string file = quarnell::encodeDayFile(text, options.raceDay);
        ASSERT_EQ(file.size() % 4096, 0u);
        // The search starts after the four used bytes and must first hit something at 4096, where
        // the data begins.
        EXPECT_EQ(file.find_first_not_of('\0', 4), 4096u);  // the rest of the header is unused
        std::uint16_t day = 0;
        std::size_t blocks = 0;
        const std::string decoded = decodeByHand(file, "7Q", day, blocks);
        EXPECT_EQ(day, 12345);
        // The stored count leaves out the header block.
        EXPECT_EQ(blocks, file.size() / 4096 - 1);
        EXPECT_EQ(decoded, quarnell::expectedDecodedText(text, "7Q"));
        // The text, the Ctrl-Z, then spaces up to the end of the last block.
        const auto end = decoded.find('\x1A');
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(decoded.find_first_not_of(' ', end + 1), std::string::npos);
        // From the Ctrl-Z to the end there is at most one block, so no block holds padding alone.
        EXPECT_LT(decoded.size() - end, 4097u);
        // Only the identification spots differ from the generated text.
        std::string expected = text;
        for (std::size_t at = expected.find('\x01'); at != std::string::npos;
             at = expected.find('\x01', at)) {
            // The replacement holds no marker byte, so searching again from the same place moves
            // on.
            expected.replace(at, 4, "7Q00");
        }
        EXPECT_EQ(decoded.substr(0, end), expected);
    }
}

TEST(SampleDay, EncodesBytesAsTheDayFileStoresThem) {
    const std::string file = quarnell::encodeDayFile(std::string("A0 \xB3\r\n\x0C\x02\x01", 9), 2);
    const std::string data = file.substr(4096, 10);
    // Nine bytes of text give ten of data: the last, 0x5E, is the encoded Ctrl-Z, 0x1A turned to
    // 0xA1 and inverted.
    EXPECT_EQ(data, std::string("\xEB\xFC\xFD\xC4\x2F\x5F\x3F\xDF\xEF\x5E", 10));
    EXPECT_EQ(file.size(), 2u * 4096);
    // A text that fills its blocks exactly gets one more block for the Ctrl-Z.
    EXPECT_EQ(quarnell::encodeDayFile(std::string(4095, 'x'), 0).size(), 2u * 4096);
    // With the Ctrl-Z this text takes 4097 bytes, so two data blocks and the header.
    EXPECT_EQ(quarnell::encodeDayFile(std::string(4096, 'x'), 0).size(), 3u * 4096);
    EXPECT_EQ(static_cast<unsigned char>(quarnell::encodeDayFile(std::string(4096, 'x'), 0)[0]), 2);
}

// The last option is the seed. Other tests rely on this: they make the text again from the same
// options and compare it with a file.
TEST(SampleDay, SameSeedSameDay) {
    EXPECT_EQ(quarnell::makeSampleText({40, 100, 3}), quarnell::makeSampleText({40, 100, 3}));
    EXPECT_NE(quarnell::makeSampleText({40, 100, 3}), quarnell::makeSampleText({40, 100, 4}));
}

// Even a day of four reports must hold all four kinds. Tags become file names, so they must be
// unique and free of path characters, points and '~'.
TEST(SampleDay, ReportsOfAllKindsWithUsableTags) {
    for (int reports : {4, 40, 61}) {
        SCOPED_TRACE(reports);
        const std::string text = quarnell::makeSampleText({reports, 19000, 1});
        const std::vector<Report> found = reportsOf(text);
        ASSERT_EQ(found.size(), static_cast<std::size_t>(reports));
        EXPECT_FALSE(isMarker(lines(text).front()));  // heading lines come first
        std::set<std::string> tags;
        std::set<char> kinds;
        std::set<char> groups;
        std::set<std::string> twins;
        for (const Report& report : found) {
            const std::string& tag = report.tag;
            EXPECT_TRUE(tag.size() >= 6 && tag.size() <= 8) << tag;
            EXPECT_EQ(tag.find_first_of("~/\\."), std::string::npos) << tag;
            EXPECT_TRUE(tags.insert(tag).second) << "repeated " << tag;
            std::string twin = tag;
            // The tags must stay distinct with their third character overwritten: A01Tam and
            // A02Tam would both turn into A0~Tam and fail here.
            twin[2] = '~';
            EXPECT_TRUE(twins.insert(twin).second) << "shared twin " << twin;
            kinds.insert(tag[0]);
            // The track code sits at index 3 of the tag. This stops the test for an unknown code,
            // as at() below would throw.
            ASSERT_TRUE(CatalogueGroups.count(tag.substr(3, 3))) << tag;
            groups.insert(CatalogueGroups.at(tag.substr(3, 3)));
        }
        EXPECT_EQ(kinds, (std::set<char>{'A', 'B', 'E', 'X'}));
        if (reports >= 40) {
            EXPECT_GE(groups.size(), 5u);
        }
    }
}

TEST(SampleDay, EveryReportHasOneIdentificationLine) {
    const std::string text = quarnell::makeSampleText({40, 19000, 2});
    for (const Report& report : reportsOf(text)) {
        int count = 0;
        for (const std::string& line : report.lines) {
            EXPECT_LE(line.size(), 80u);
            const auto id = line.find("ID: ");
            if (id == std::string::npos) continue;
            ++count;
            // id + 1 is the column counted from 1, so the identification starts at column 17 or
            // later.
            EXPECT_GE(id + 1, 17u);
            EXPECT_LE(id + 1 + 7 + 20, 80u) << "the stamp must fit the line";
            // "ID: " takes four characters and the spot the decoder fills takes four more, so the
            // line must reach id + 8.
            ASSERT_GE(line.size(), id + 8);
            EXPECT_EQ(line[id + 4], '\x01');
        }
        EXPECT_EQ(count, 1) << report.tag;
    }
    std::size_t markers = 0;
    for (char c : text) markers += c == '\x01';
    // One marker byte a report and no others: the decoder would overwrite four bytes at any stray
    // one.
    EXPECT_EQ(markers, 40u);
}

// Walks each report with one flag, inBlock, set by a top border and cleared by a bottom border.
// Blocks must not nest, performance lines must lie inside one, and the flag must be clear when the
// report ends.
TEST(SampleDay, PerformanceBlocksAndOddsTables) {
    const std::string text = quarnell::makeSampleText({40, 19000, 5});
    int blocks = 0, gaps = 0, tables = 0;
    for (const Report& report : reportsOf(text)) {
        SCOPED_TRACE(report.tag);
        bool inBlock = false;
        int performanceLines = 0;
        for (std::size_t i = 0; i < report.lines.size(); ++i) {
            const std::string& line = report.lines[i];
            if (line.find(TopBorder) != std::string::npos) {
                EXPECT_FALSE(inBlock);
                inBlock = true;
                ++blocks;
                continue;
            }
            if (line.find(BottomBorder) != std::string::npos) {
                EXPECT_TRUE(inBlock);
                inBlock = false;
                continue;
            }
            if (isPerformanceLine(line)) {
                EXPECT_TRUE(inBlock);
                ++performanceLines;
            } else if (inBlock && line.find("days away") != std::string::npos) {
                ++gaps;
            }
            if (line.size() == 80 && line.substr(69, 9) == OddsHeader) {
                ++tables;
                // j runs over the entry lines after the header and stops at the first line of
                // another form, so j - i - 1 is the number of entries, 7 to 31.
                std::size_t j = i + 1;
                for (; j < report.lines.size() && isEntryLine(report.lines[j]); ++j) {
                    EXPECT_GT(std::stod(report.lines[j].substr(69, 4)), 0.0);
                    EXPECT_GT(std::stod(report.lines[j].substr(74, 4)), 0.0);
                }
                EXPECT_GE(j - i - 1, 7u);
                EXPECT_LE(j - i - 1, 31u);
                // Stops the test before the closing line is read if the table runs to the end of
                // the report.
                ASSERT_LT(j, report.lines.size());
                EXPECT_EQ(report.lines[j].size(), 80u);  // the closing line ends the table
            }
        }
        EXPECT_FALSE(inBlock);
        if (report.tag[0] == 'E') {
            EXPECT_GT(performanceLines, 14) << "twins hold more than any limit keeps";
        }
    }
    // Totals over the 40 reports; without them the checks above would also pass on a text with no
    // blocks or tables.
    EXPECT_GT(blocks, 100);
    EXPECT_GT(gaps, 5);
    EXPECT_GE(tables, 20);
}

// The same options as the large day in the readers test, so that one also works on more than 15
// million bytes.
TEST(SampleDay, LargeDayHasOverAThousandReportsAndManyMegabytes) {
    const std::string text = quarnell::makeSampleText({1020, 19000, 1});
    EXPECT_EQ(reportsOf(text).size(), 1020u);
    EXPECT_GT(text.size(), 15u * 1000 * 1000);
}

// The file must equal the encoded text byte for byte, with the race day 400 taken from the
// options.
TEST(SampleDay, WritesTheDayFile) {
    const quarnell::testing::TempFolder folder("sample_day_test");
    const std::string path = folder.file("Quarnell.DAT");
    const SampleDayOptions options{12, 400, 9};
    quarnell::writeSampleDayFile(path, options);
    EXPECT_EQ(quarnell::readAllBytes(path), quarnell::encodeDayFile(quarnell::makeSampleText(options), 400));
}

}  // namespace
