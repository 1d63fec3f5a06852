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
#include "io/TextFile.h"
#include "print/PageReader.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

namespace {

class SampleProgramDay : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(base_ + "Data"); }

    quarnell::testing::TempFolder folder_{"sample_program"};
    const std::string base_ = folder_.path();
};

const std::string TopBorder = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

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
        start = end + 2;
    }
    return tags;
}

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
            if (line.find(TopBorder) != std::string::npos) inBlock = 0;
            if (line.size() >= 64 && line[41] == '\xB3' && line[63] == '\xB3')
                most = std::max(most, ++inBlock);
        }
        EXPECT_EQ(most, 3) << tag;
    }
}

TEST_F(SampleProgramDay, PagesFitThePrintEngine) {
    std::string text = quarnell::expectedDecodedText(quarnell::makeSampleText({40, 19000, 3}), "0000");
    text.resize(text.find('\x1A'));
    quarnell::writeAllBytesSafely(base_ + "Quarnell.PRN", text);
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

}  // namespace
