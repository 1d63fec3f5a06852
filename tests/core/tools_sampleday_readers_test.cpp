// A generated day through the program's own readers: the decoder, the split,
// the index with its E-report trim and the page blocks of the print engine.
// Catches a generator whose formats drift from what the program reads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/Split.h"
#include "data/ListEntry.h"
#include "io/TextFile.h"
#include "print/LineStep.h"
#include "print/PageReader.h"
#include "print/PrintJob.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

namespace {

// Gives each test its own folder with the Data subfolder in place, since the day file is written
// below it.
class SampleProgramDay : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(base_ + "Data"); }

    quarnell::testing::TempFolder folder_{"sample_program"};
    // Initialised from folder_, so it must stay declared after it. File names are appended
    // directly, with no separator added.
    const std::string base_ = folder_.path();
};

const std::string TopBorder = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// Works out the expected tags from the text itself, in order and without the program's split. A
// marker line holds a form feed or byte 2 and an '@'; the tag runs from there to the first byte of
// 32 or below, so "\f@A01Tam  Tam A" gives "A01Tam". An '@' on an ordinary line is no tag.
std::vector<std::string> tagsOf(const std::string& text) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const auto at = line.find('@');
        if (line.find_first_of("\x0C\x02") != std::string::npos && at != std::string::npos) {
            std::size_t stop = at + 1;
            while (stop < line.size() && static_cast<unsigned char>(line[stop]) > 32) ++stop;
            if (stop > at + 1) tags.push_back(line.substr(at + 1, stop - at - 1));
        }
        // After a last line without a line end this passes the size and ends the loop.
        start = end + 2;
    }
    return tags;
}

// Follows one day of 61 reports through each reader in the order the program needs: decode, split,
// index. Equal options give equal text, so the text made here can stand as the expectation for the
// file written separately.
TEST_F(SampleProgramDay, DecodesSplitsAndIndexesEveryReport) {
    const quarnell::SampleDayOptions options{61, 19000, 11};
    const std::string text = quarnell::makeSampleText(options);
    quarnell::writeSampleDayFile(base_ + "Data/Quarnell.DAT", options);

    const quarnell::DayFileHeader header =
        quarnell::decodeDayFile(base_ + "Data/Quarnell.DAT", base_ + "Quarnell.TXT", "7Q");
    EXPECT_EQ(header.raceDay, 19000);
    EXPECT_EQ(quarnell::readAllBytes(base_ + "Quarnell.TXT"), quarnell::expectedDecodedText(text, "7Q"));

    std::vector<std::string> names;
    quarnell::splitReports(base_, names);
    EXPECT_EQ(names, tagsOf(text));

    quarnell::Settings settings;
    // The sample holds kinds A, B, E and X, so all four must be enabled for every tag to be
    // listed.
    settings.reportKinds = "AXEB";
    settings.maxPerfLines = 3;
    const std::vector<std::string> display = quarnell::buildIndex(base_, names, settings, true);
    const std::set<std::string> shown(display.begin(), display.end());
    for (const std::string& tag : names) EXPECT_TRUE(shown.count(tag)) << tag << " not listed";

    // Every E report is trimmed to three race lines a horse (its twin keeps all).
    for (const std::string& tag : names) {
        if (tag[0] != 'E') continue;
        int inBlock = 0;
        int most = 0;
        quarnell::LineReader reader(base_ + tag);
        for (std::string line; reader.next(line);) {
            // The limit is per horse, so each top border starts the count again.
            if (line.find(TopBorder) != std::string::npos) inBlock = 0;
            if (line.size() >= 64 && line[41] == '\xB3' && line[63] == '\xB3')
                most = std::max(most, ++inBlock);
        }
        // Equality checks both sides: no block keeps more than three lines, and at least one
        // reaches three, so a trim that cut too much fails as well.
        EXPECT_EQ(most, 3) << tag;
    }
}

TEST_F(SampleProgramDay, PagesFitThePrintEngine) {
    std::string text = quarnell::expectedDecodedText(quarnell::makeSampleText({40, 19000, 3}), "0000");
    // Drops the Ctrl-Z and the padding spaces after it, which are not part of the pages.
    text.resize(text.find('\x1A'));
    quarnell::writeAllBytesSafely(base_ + "Quarnell.PRN", text);
    // Both read modes must stay within the same bounds: under 480 lines a page, at most 31 blocks,
    // and at most 128 lines in a block.
    for (const quarnell::ReadMode mode : {quarnell::ReadMode::Pcl, quarnell::ReadMode::Canvas}) {
        quarnell::PageReader reader(base_ + "Quarnell.PRN", mode);
        quarnell::PageLines page;
        int pages = 0;
        while (!reader.atEnd()) {
            reader.readPage(page);
            ++pages;
            EXPECT_LT(page.size(), 480u);
            const std::vector<quarnell::Block> blocks = quarnell::findBlocks(page);
            EXPECT_LE(blocks.size(), 31u);
            for (const quarnell::Block& block : blocks) EXPECT_LE(block.lines.size(), 128u);
        }
        // More pages than the 40 reports; this also keeps the loop from passing on an empty file.
        EXPECT_GT(pages, 40);
    }
    // Lines are never cut by the reader's 80-character limit.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        EXPECT_LE(end - start, 80u);
        start = end + 2;
    }
}

// A day of over 1000 reports, printed as the print job writes it, is grouped
// by the even rule alone in every layout and paper: no line step of a real
// day comes near the readable limit, so its sheets stay as they always were.
TEST_F(SampleProgramDay, ALargeDayKeepsTheEvenRule) {
    quarnell::writeSampleDayFile(base_ + "Data/Quarnell.DAT", {1020, 19000, 1});
    quarnell::decodeDayFile(base_ + "Data/Quarnell.DAT", base_ + "Quarnell.TXT", "0000");
    std::vector<std::string> names;
    quarnell::splitReports(base_, names);
    quarnell::Settings settings;
    settings.reportKinds = "AXEB";
    std::vector<quarnell::ListEntry> entries =
        quarnell::entriesFrom(quarnell::buildIndex(base_, names, settings, true));
    // Checks each entry that names something; blank entries stay unchecked.
    for (quarnell::ListEntry& entry : entries) entry.checked = !entry.text.empty();
    quarnell::writePrintFile(base_ + "Quarnell.PRN", base_, entries, {'3', "14:03:09", "0127"});

    // These give the height of one line step for h lines a group, for example 7200 / 90 = 80 and
    // 7200 / 120 = 60.
    const auto portrait = [](int h) { return quarnell::divideRoundEven(7200, h); };
    // Legal scales the portrait step, already rounded, by 13/10. The two roundings must stay in
    // this order, as a single division could give another height. The legal groups grow alike: 90
    // * 1.3 = 117 and 120 * 1.3 = 156.
    const auto legal = [](int h) {
        return quarnell::divideRoundEven(13LL * quarnell::divideRoundEven(7200, h), 10);
    };
    const auto landscape = [](int h) { return quarnell::divideRoundEven(5400, h); };
    struct Layout {
        const char* name;
        quarnell::ReadMode mode;
        quarnell::GroupRule rule;
    };
    // Each rule pairs the lines a group with the readable height for that same count and paper, so
    // both numbers in a row must change together.
    const Layout layouts[] = {
        {"J/I letter, WIN J/I", quarnell::ReadMode::Pcl, {90, quarnell::readableHeight(90, portrait)}},
        {"J/I legal", quarnell::ReadMode::Pcl, {117, quarnell::readableHeight(117, legal)}},
        {"H letter, WIN H", quarnell::ReadMode::Pcl, {120, quarnell::readableHeight(120, portrait)}},
        {"H legal", quarnell::ReadMode::Pcl, {156, quarnell::readableHeight(156, legal)}},
        {"G", quarnell::ReadMode::Pcl, {90, quarnell::readableHeight(90, landscape)}},
        {"WIN J/I", quarnell::ReadMode::Canvas, {90, quarnell::readableHeight(90, portrait)}},
        {"WIN H", quarnell::ReadMode::Canvas, {120, quarnell::readableHeight(120, portrait)}},
        {"WIN G", quarnell::ReadMode::Canvas, {90, quarnell::readableHeight(90, landscape)}},
    };
    for (const Layout& layout : layouts) {
        quarnell::PageReader reader(base_ + "Quarnell.PRN", layout.mode);
        quarnell::PageLines piece;
        int pieces = 0;
        while (!reader.atEnd()) {
            // The second argument is four groups of lines: 360 for 90 a group, 624 for 156.
            reader.readPage(piece, 4 * static_cast<std::size_t>(layout.rule.linesPerGroup));
            std::vector<quarnell::Block> blocks = quarnell::findBlocks(piece);
            const std::vector<quarnell::PageGroups> pages = quarnell::groupPage(piece, layout.rule);
            // A piece without blocks must give no pages, and it is not counted below.
            if (blocks.empty()) {
                EXPECT_TRUE(pages.empty());
                continue;
            }
            ++pieces;
            // The expected groups are built step by step from the even rule: the group count from
            // the piece's lines, then the cut, then the selection. The cut changes blocks in place
            // and has to come before selectGroups. groupPage must arrive at the same groups on a
            // single page.
            const int g = quarnell::groupCount(static_cast<int>(piece.size()), layout.rule.linesPerGroup);
            quarnell::cutBlocksForGroups(blocks, g);
            const std::vector<quarnell::Group> groups = quarnell::selectGroups(blocks, g);
            // These two stop the test, because the loop below indexes pages[0] and its groups.
            ASSERT_EQ(pages.size(), 1u) << layout.name << ", piece " << pieces;
            ASSERT_EQ(pages[0].groups.size(), groups.size()) << layout.name << ", piece " << pieces;
            for (std::size_t k = 0; k < groups.size(); ++k) {
                EXPECT_EQ(pages[0].groups[k].lastBlock, groups[k].lastBlock)
                    << layout.name << ", piece " << pieces;
                EXPECT_EQ(pages[0].groups[k].height, groups[k].height) << layout.name << ", piece " << pieces;
            }
        }
        // Shows that the comparison really ran, for more than a thousand pieces in each layout.
        EXPECT_GT(pieces, 1000) << layout.name;
    }
}

}  // namespace
