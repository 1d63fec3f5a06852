/*
 * Checks how the bytes of a print file become pages of lines: where lines and pages end, which
 * bytes are dropped or translated in each mode, and how a long page is handed out in pieces. The
 * whole-page tests go through readAll, which writes the bytes to a temporary file, reads page
 * after page to the end and keeps a copy of each, if asked through ShortReads. Fixed cases pin
 * down single rules. readByByte then states the same rules as a plain loop, and random files must
 * give equal pages from it and from the reader.
 */
#include "print/PageReader.h"

#include "io/FileError.h"
#include "tests/core/print_test_files.h"
#include "tests/support/IoFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {

// A page's lines kept beyond the reader's next page.
using Page = std::vector<std::string>;

// Hands out at most `most` bytes a read, as a slow pipe or a network file
// system may: every line and page end comes to lie across reads.
class ShortReads : public ByteSource {
public:
    ShortReads(std::unique_ptr<ByteSource> inner, std::size_t most) : inner_(std::move(inner)), most_(most) {}
    std::size_t read(char* buffer, std::size_t size) override {
        // Only the size asked for is lowered, so the inner source still decides what comes back.
        // The limit must be above 0, or no read could ever deliver a byte; readAll installs the
        // wrapper only in that case.
        return inner_->read(buffer, std::min(size, most_));
    }

private:
    std::unique_ptr<ByteSource> inner_;
    std::size_t most_;
};

// Every page of the file, read whole; with `mostRead` the file gives at most
// that many bytes a read.
std::vector<Page> readAll(const std::string& bytes, ReadMode mode, std::size_t mostRead = 0) {
    TempFolder folder;
    IoSeam seam;
    if (mostRead > 0)
        seam.source = [mostRead](std::unique_ptr<ByteSource> file, const std::string&) {
            return std::make_unique<ShortReads>(std::move(file), mostRead);
        };
    // The seam has to be in place before the reader is constructed, because the constructor
    // already opens the file (a missing one throws there).
    const quarnell::testing::ScopedSeam scoped(seam);
    PageReader reader(folder.write("Quarnell.PRN", bytes), mode);
    std::vector<Page> pages;
    PageLines page;
    while (!reader.atEnd()) {
        reader.readPage(page);
        pages.emplace_back(page.begin(), page.end());
    }
    return pages;
}

}  // namespace

TEST(PrintPageReader, PagesAndLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Page> pages;
    };
    // An ending of CR LF leaves one byte after the last CR: it opens a new line, the LF is
    // skipped, and the end of the file closes that line empty. With a bare CR at the end no byte
    // is left, so no extra line appears.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"CR LF ending gives an extra empty line", "AAA\r\nBBB\r\n", {{"AAA", "BBB", ""}}},
        {"last line without terminator", "AAA\r\nBBB", {{"AAA", "BBB"}}},
        {"leading form feed gives an empty first page", "\fA\rB", {{}, {"A", "B"}}},
        {"two form feeds give an empty page between", "A\r\f\fB\r", {{"A"}, {}, {"B"}}},
        {"final form feed gives no further page", "A\rB\r\f", {{"A", "B"}}},
        {"form feed then CR LF leaves two empty lines", "A\r\n\f\r\n", {{"A"}, {"", ""}}},
        {"text before a form feed on its line is lost", "A\r\nlost\fB\r", {{"A"}, {"B"}}},
        {"line feeds are ignored anywhere", "A\nB\r\n\nC\r", {{"AB", "C"}}},
        {"0x02 in PCL mode stays in the line",
         "A\x02"
         "B\r",
         {{"A\x02"
           "B"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes, ReadMode::Pcl), c.pages) << c.name;
}

TEST(PrintPageReader, CanvasModeEndsPageAtByte2AndTranslates) {
    // The literal is in two parts because a hex escape takes in every hex digit after it: written
    // together, the B would become part of the escape.
    EXPECT_EQ(readAll("A\r\nlost\x02"
                      "B\r",
                      ReadMode::Canvas),
              (std::vector<Page>{{"A"}, {"B"}}));
    const std::string box = "\xC4\xB3\xC5\xDB\x82\xAE\xAF\xB0\xB1\xB2\xCD\xE0\x80\xFF";
    EXPECT_EQ(readAll(box, ReadMode::Canvas), (std::vector<Page>{{"-|+* <>_*#-   "}}));
    EXPECT_EQ(readAll(box, ReadMode::Pcl), (std::vector<Page>{{box}}));
}

TEST(PrintPageReader, CanvasTableCoversEveryHighByte) {
    std::string expected;
    // Run lengths in byte order from 0x80: the 46 spaces cover 0x80 to 0xAD, so '<' falls on 0xAE
    // and '>' on 0xAF. A changed run shifts everything after it, which the check for 128
    // characters catches unless another run makes up for it.
    const std::pair<int, char> runs[] = {{46, ' '}, {1, '<'}, {1, '>'},  {1, '_'}, {1, '*'},
                                         {1, '#'},  {4, '|'}, {2, '+'},  {2, '|'}, {8, '+'},
                                         {1, '|'},  {1, '-'}, {1, '+'},  {2, '|'}, {4, '+'},
                                         {1, '|'},  {1, '-'}, {13, '+'}, {5, '*'}, {32, ' '}};
    for (auto [n, c] : runs) expected.append(static_cast<size_t>(n), c);
    ASSERT_EQ(expected.size(), 128u);
    std::string got;
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end.
    for (int b = 0x80; b <= 0xFF; ++b) got.push_back(canvasChar(static_cast<unsigned char>(b)));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(canvasChar(0x07), '\x07');
}

TEST(PrintPageReader, LineLimitAndNoPageLimit) {
    const std::string longLine(100, 'x');
    auto pages = readAll(longLine + "\r", ReadMode::Pcl);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], std::string(80, 'x'));

    std::string big;
    for (int k = 1; k <= 500; ++k) big.append("P").append(std::to_string(k)).append("\r\n");
    big += "\fNEXT\r";
    pages = readAll(big, ReadMode::Pcl);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 500u);  // every line (the last LF opens one the form feed ends)
    EXPECT_EQ(pages[0][499], "P500");
    EXPECT_EQ(pages[1], Page{"NEXT"});
}

TEST(PrintPageReader, LongPagesComeInPiecesCutOutsideBlocks) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<bool, Page>> pieces;  // begins a page, lines
    };
    // All cases use a limit of 4 lines. In the first, A, B, blank and C would fill a piece, but
    // that would split C from D and E, so the cut moves back to just after the blank line and C
    // opens the next piece. Without a blank line to cut at, the piece takes the full 4 lines.
    const std::vector<Case> cases = {
        {"cut after the blank line", "A\rB\r\rC\rD\rE\r", {{true, {"A", "B", ""}}, {false, {"C", "D", "E"}}}},
        {"a block longer than a piece is cut",
         "A\rB\rC\rD\rE\rF\r",
         {{true, {"A", "B", "C", "D"}}, {false, {"E", "F"}}}},
        {"a page of exactly the limit is whole",
         "A\rB\r\rC\r\fD\r",
         {{true, {"A", "B", "", "C"}}, {true, {"D"}}}},
        {"cut at the end of a block", "A\rB\rC\r \rD\r", {{true, {"A", "B", "C", " "}}, {false, {"D"}}}},
        {"pieces go on to the page end",
         "A\rB\rC\rD\rE\rF\rG\rH\rI\r\fJ",
         {{true, {"A", "B", "C", "D"}}, {false, {"E", "F", "G", "H"}}, {false, {"I"}}, {true, {"J"}}}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        PageReader reader(folder.write("Quarnell.PRN", c.bytes), ReadMode::Pcl);
        std::vector<std::pair<bool, Page>> pieces;
        PageLines page;
        while (!reader.atEnd()) {
            // The result is true only for a piece that starts a page, which is how a caller tells
            // a continuation from a new page.
            const bool begins = reader.readPage(page, 4);
            pieces.emplace_back(begins, Page(page.begin(), page.end()));
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

TEST(PrintPageReader, LargeFileReadAcrossChunks) {
    // Over a mebibyte of pages, then one page larger than that on its own.
    std::string text;
    for (int page = 0; page < 600; ++page) text += quarnell::test::numberedLines(300) + "\f";
    text += quarnell::test::numberedLines(200000, "LONG");
    const auto pages = readAll(text, ReadMode::Pcl);
    ASSERT_EQ(pages.size(), 601u);
    for (std::size_t k = 0; k < 600; ++k) {
        ASSERT_EQ(pages[k].size(), 300u);  // the LF before the form feed opens a line the page end drops
        EXPECT_EQ(pages[k][0], "L1");
        EXPECT_EQ(pages[k][299], "L300");
    }
    ASSERT_EQ(pages[600].size(), 200001u);  // the last LF opens a line the file's end keeps
    EXPECT_EQ(pages[600][0], "LONG1");
    EXPECT_EQ(pages[600][199999], "LONG200000");
    EXPECT_EQ(pages[600][200000], "");
}

namespace {

// The reading rules one byte at a time: the reference the chunked reader must match.
std::vector<Page> readByByte(const std::string& bytes, ReadMode mode) {
    std::vector<Page> pages;
    std::size_t at = 0;
    while (at < bytes.size()) {
        Page page;
        for (;;) {
            // Leaving here without adding a line is what keeps a CR as the very last byte from
            // producing an empty one.
            if (at >= bytes.size()) break;
            std::string line;
            bool pageEnd = false;
            while (at < bytes.size()) {
                // Through unsigned char, since a plain char may be signed and bytes from 0x80 up
                // would then turn negative.
                const auto b = static_cast<unsigned char>(bytes[at++]);
                if (b == 0x0C || (b == 0x02 && mode == ReadMode::Canvas)) {
                    pageEnd = true;
                    break;
                }
                if (b == 0x0D) break;
                // Tested after the terminators, so a line already 80 characters long still ends at
                // its CR or page end; the surplus characters are dropped, not wrapped. Line feeds
                // do not count towards the 80.
                if (b == 0x0A || line.size() >= 80) continue;
                line.push_back(mode == ReadMode::Canvas ? canvasChar(b) : static_cast<char>(b));
            }
            // Breaks before the line is added, so text between the last CR and the page end is
            // lost.
            if (pageEnd) break;
            page.push_back(line);
        }
        pages.push_back(page);
    }
    return pages;
}

}  // namespace

TEST(PrintPageReader, ChunkedReadingKeepsTheRulesOfByteByByte) {
    // The fixed seed gives the same files on every run, so the round named in a failure can be
    // reproduced.
    std::mt19937 random(7);
    const char special[] = {'\r', '\n', '\f', '\x02', ' ', '\xC4', '\x82'};
    for (int round = 0; round < 24; ++round) {
        // up to 200 KB, read whole and in short reads, so that lines and
        // pages lie across the reads
        const std::size_t size = random() % (round < 10 ? 300 : 200000);
        std::string bytes(size, 'x');
        for (char& c : bytes) {
            // Of 100 values, 14 pick a special byte, two for each of the seven; 14 to 19 give the
            // letters 'o' to 't', and the rest leave the 'x'.
            const auto r = static_cast<unsigned>(random() % 100);
            if (r < 14)
                c = special[r % 7];
            else if (r < 20)
                c = static_cast<char>('a' + r);
        }
        if (round % 3 == 0)  // long lines, beyond 80 characters
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == '\r' && random() % 4 != 0) bytes[i] = 'y';
        // The first ten rounds read 1 to 3 bytes at a time, later ones up to 4000. The added 1
        // matters: readAll takes 0 to mean no limit.
        const std::size_t mostRead = round < 10 ? 1 + round % 3 : 1 + random() % 4000;
        for (const ReadMode mode : {ReadMode::Pcl, ReadMode::Canvas}) {
            const std::vector<Page> expected = readByByte(bytes, mode);
            ASSERT_EQ(readAll(bytes, mode), expected) << "round " << round;
            ASSERT_EQ(readAll(bytes, mode, mostRead), expected) << "round " << round << ", short reads";
        }
    }
}

TEST(PrintPageReader, MissingFileThrowsNamingIt) {
    TempFolder folder;
    try {
        PageReader reader(folder.file("Quarnell.PRN"), ReadMode::Pcl);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Quarnell.PRN"), std::string::npos);
    }
}
