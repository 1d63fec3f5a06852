#include "print/PageReader.h"

#include "io/FileError.h"
#include "tests/core/print_test_files.h"

#include <gtest/gtest.h>

#include <random>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {

std::vector<PageLines> readAll(const std::string& bytes, ReadMode mode) {
    TempFolder folder;
    PageReader reader(folder.write("Quarnell.PRN", bytes), mode);
    std::vector<PageLines> pages;
    PageLines page;
    while (!reader.atEnd()) {
        reader.readPage(page);
        pages.push_back(page);
    }
    return pages;
}

std::vector<Block> blocksOf(const std::vector<int>& lengths) {
    std::vector<Block> blocks;
    int line = 0;
    for (int n : lengths) {
        Block b;
        for (int i = 0; i < n; ++i) b.lines.push_back(line++);
        ++line;
        blocks.push_back(b);
    }
    return blocks;
}

}  // namespace

TEST(PrintPageReader, PagesAndLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<PageLines> pages;
    };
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
    EXPECT_EQ(readAll("A\r\nlost\x02"
                      "B\r",
                      ReadMode::Canvas),
              (std::vector<PageLines>{{"A"}, {"B"}}));
    const std::string box = "\xC4\xB3\xC5\xDB\x82\xAE\xAF\xB0\xB1\xB2\xCD\xE0\x80\xFF";
    EXPECT_EQ(readAll(box, ReadMode::Canvas), (std::vector<PageLines>{{"-|+* <>_*#-   "}}));
    EXPECT_EQ(readAll(box, ReadMode::Pcl), (std::vector<PageLines>{{box}}));
}

TEST(PrintPageReader, CanvasTableCoversEveryHighByte) {
    std::string expected;
    const std::pair<int, char> runs[] = {{46, ' '}, {1, '<'}, {1, '>'},  {1, '_'}, {1, '*'},
                                         {1, '#'},  {4, '|'}, {2, '+'},  {2, '|'}, {8, '+'},
                                         {1, '|'},  {1, '-'}, {1, '+'},  {2, '|'}, {4, '+'},
                                         {1, '|'},  {1, '-'}, {13, '+'}, {5, '*'}, {32, ' '}};
    for (auto [n, c] : runs) expected.append(static_cast<size_t>(n), c);
    ASSERT_EQ(expected.size(), 128u);
    std::string got;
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
    for (int k = 1; k <= 500; ++k) big += "P" + std::to_string(k) + "\r\n";
    big += "\fNEXT\r";
    pages = readAll(big, ReadMode::Pcl);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 500u);  // every line (the last LF opens one the form feed ends)
    EXPECT_EQ(pages[0][499], "P500");
    EXPECT_EQ(pages[1], PageLines{"NEXT"});
}

TEST(PrintPageReader, LongPagesComeInPiecesCutOutsideBlocks) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<bool, PageLines>> pieces;  // begins a page, lines
    };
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
        std::vector<std::pair<bool, PageLines>> pieces;
        PageLines page;
        while (!reader.atEnd()) {
            const bool begins = reader.readPage(page, 4);
            pieces.emplace_back(begins, page);
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

TEST(PrintPageReader, LargeFileReadAcrossChunks) {
    std::string text;
    for (int page = 0; page < 400; ++page) text += quarnell::test::numberedLines(300) + "\f";
    const auto pages = readAll(text, ReadMode::Pcl);
    ASSERT_EQ(pages.size(), 400u);
    for (const auto& p : pages) {
        ASSERT_EQ(p.size(), 300u);  // the LF before the form feed opens a line the page end drops
        EXPECT_EQ(p[0], "L1");
        EXPECT_EQ(p[299], "L300");
    }
}

// The reading rules one byte at a time: the reference the chunked reader must match.
std::vector<PageLines> readByByte(const std::string& bytes, ReadMode mode) {
    std::vector<PageLines> pages;
    std::size_t at = 0;
    while (at < bytes.size()) {
        PageLines page;
        for (;;) {
            if (at >= bytes.size()) break;
            std::string line;
            bool pageEnd = false;
            while (at < bytes.size()) {
                const auto b = static_cast<unsigned char>(bytes[at++]);
                if (b == 0x0C || (b == 0x02 && mode == ReadMode::Canvas)) {
                    pageEnd = true;
                    break;
                }
                if (b == 0x0D) break;
                if (b == 0x0A || line.size() >= 80) continue;
                line.push_back(mode == ReadMode::Canvas ? canvasChar(b) : static_cast<char>(b));
            }
            if (pageEnd) break;
            page.push_back(line);
        }
        pages.push_back(page);
    }
    return pages;
}

TEST(PrintPageReader, ChunkedReadingKeepsTheRulesOfByteByByte) {
    std::mt19937 random(7);
    const char special[] = {'\r', '\n', '\f', '\x02', ' ', '\xC4', '\x82'};
    for (int round = 0; round < 24; ++round) {
        // up to 300 KB, so that lines and pages cross the reader's 64 KiB chunks
        const std::size_t size = random() % (round < 10 ? 300 : 200000);
        std::string bytes(size, 'x');
        for (char& c : bytes) {
            const unsigned r = random() % 100;
            if (r < 14)
                c = special[r % 7];
            else if (r < 20)
                c = static_cast<char>('a' + r);
        }
        if (round % 3 == 0)  // long lines, beyond 80 characters
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == '\r' && random() % 4 != 0) bytes[i] = 'y';
        for (const ReadMode mode : {ReadMode::Pcl, ReadMode::Canvas})
            ASSERT_EQ(readAll(bytes, mode), readByByte(bytes, mode)) << "round " << round;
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

TEST(PrintBlocks, BlankLinesSeparateAndVanish) {
    const PageLines page = {"", " \t", "A", "B", "", "", "", "C", "\x01\x20", "D", ""};
    const auto blocks = findBlocks(page);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(blocks[1].lines, (std::vector<int>{7}));
    EXPECT_EQ(blocks[2].lines, (std::vector<int>{9}));
    // three blank lines between two blocks count as one line of the group's height
    EXPECT_EQ(runHeight(blocks, 0, 1), 4);
    EXPECT_TRUE(findBlocks({"", "  "}).empty());
    // high bytes are not blank (PCL mode keeps them)
    EXPECT_EQ(findBlocks({"\xC4"}).size(), 1u);
}

TEST(PrintBlocks, NoLimitOnBlockCountOrLength) {
    PageLines page;
    for (int k = 0; k < 200; ++k) page.push_back("x");
    page.push_back("");
    for (int k = 0; k < 40; ++k) page.insert(page.end(), {"y", ""});
    const auto blocks = findBlocks(page);
    ASSERT_EQ(blocks.size(), 41u);
    EXPECT_EQ(blocks[0].lines.size(), 200u);
}

TEST(PrintGroups, GroupCount) {
    EXPECT_EQ(groupCount(1, 120), 1);
    EXPECT_EQ(groupCount(120, 120), 1);
    EXPECT_EQ(groupCount(121, 120), 2);
    EXPECT_EQ(groupCount(400, 90), 4);
    EXPECT_EQ(groupCount(480, 90), 4);
    EXPECT_EQ(groupCount(91, 90), 2);
}

TEST(PrintGroups, LargestProductEarliestCutOnTie) {
    struct Case {
        std::vector<int> lengths;
        int groups;
        std::vector<std::pair<int, int>> bounds;  // first, last block
        std::vector<int> heights;
    };
    const std::vector<Case> cases = {
        {{10, 10, 10}, 2, {{0, 0}, {1, 2}}, {10, 21}},  // 10*21 = 21*10: earliest cut
        {{10, 10, 10}, 3, {{0, 0}, {1, 1}, {2, 2}}, {10, 10, 10}},
        {{10, 10, 10}, 1, {{0, 2}}, {32}},
        {{30, 5, 5, 5, 5}, 2, {{0, 0}, {1, 4}}, {30, 23}},
        {{5, 5, 5, 5, 30}, 2, {{0, 3}, {4, 4}}, {23, 30}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, {3, 3, 3, 3}},
        {{40, 2, 2, 40}, 3, {{0, 0}, {1, 2}, {3, 3}}, {40, 5, 40}},
    };
    for (const auto& c : cases) {
        const auto groups = selectGroups(blocksOf(c.lengths), c.groups);
        ASSERT_EQ(groups.size(), c.bounds.size());
        for (size_t k = 0; k < groups.size(); ++k) {
            EXPECT_EQ(groups[k].firstBlock, c.bounds[k].first) << k;
            EXPECT_EQ(groups[k].lastBlock, c.bounds[k].second) << k;
            EXPECT_EQ(groups[k].height, c.heights[k]) << k;
        }
    }
}

// The cut by exhaustive search, as the rule states it: every way of cutting
// the blocks into g runs, in increasing order of the first run's last block,
// then the second's, then the third's; a candidate replaces the best so far
// only with a strictly larger product. Returns the last block of each run.
std::vector<int> exhaustiveCut(const std::vector<int>& lengths, int g) {
    const int n = static_cast<int>(lengths.size());
    const auto height = [&](int first, int last) {
        long long h = last - first;
        for (int b = first; b <= last; ++b) h += lengths[static_cast<size_t>(b)];
        return h;
    };
    std::vector<int> cut(static_cast<size_t>(g)), best;
    long long bestProduct = -1;
    const auto search = [&](auto&& self, int k, int first, long long product) -> void {
        if (k == g - 1) {
            cut[static_cast<size_t>(k)] = n - 1;
            if (product * height(first, n - 1) > bestProduct) {
                bestProduct = product * height(first, n - 1);
                best = cut;
            }
            return;
        }
        for (int last = first; last <= n - (g - k); ++last) {
            cut[static_cast<size_t>(k)] = last;
            self(self, k + 1, last + 1, product * height(first, last));
        }
    };
    search(search, 0, 0, 1);
    return best;
}

TEST(PrintGroups, FastCutEqualsTheExhaustiveSearch) {
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const int n = 1 + static_cast<int>(random() % (round < 1900 ? 24 : 64));
        // short blocks from a few lengths make many equal products
        const int most = round % 2 == 0 ? 3 : 40;
        std::vector<int> lengths(static_cast<size_t>(n));
        for (int& length : lengths) length = 1 + static_cast<int>(random() % most);
        const std::vector<Block> blocks = blocksOf(lengths);
        for (int g = 1; g <= std::min(4, n); ++g) {
            const auto groups = selectGroups(blocks, g);
            std::vector<int> lasts;
            for (const Group& group : groups) lasts.push_back(group.lastBlock);
            ASSERT_EQ(lasts, exhaustiveCut(lengths, g)) << "round " << round << ", " << g << " groups";
            for (const Group& group : groups)
                ASSERT_EQ(group.height, runHeight(blocks, group.firstBlock, group.lastBlock));
        }
    }
}

TEST(PrintGroups, FewerBlocksThanGroupsAreCutFromTheLongest) {
    struct Case {
        std::vector<int> lengths;
        int groups;
        std::vector<int> parts;  // lengths after the cut
    };
    const std::vector<Case> cases = {
        {{97}, 2, {49, 48}},                                            // the longer part first
        {{100, 98}, 3, {50, 50, 98}},                                   // the longest block takes the cut
        {{200}, 3, {67, 67, 66}},     {{10, 30}, 4, {10, 10, 10, 10}},  // 30 in three parts of 10
        {{12, 12}, 3, {6, 6, 12}},                                      // equals: the earlier block
        {{1, 2}, 4, {1, 1, 1}},                                         // no line left to cut
        {{5, 5, 5}, 2, {5, 5, 5}},                                      // enough blocks: unchanged
    };
    for (const auto& c : cases) {
        std::vector<Block> blocks = blocksOf(c.lengths);
        std::vector<int> lines;
        for (const Block& b : blocks) lines.insert(lines.end(), b.lines.begin(), b.lines.end());
        cutBlocksForGroups(blocks, c.groups);
        std::vector<int> parts, after;
        for (const Block& b : blocks) {
            parts.push_back(static_cast<int>(b.lines.size()));
            after.insert(after.end(), b.lines.begin(), b.lines.end());
        }
        EXPECT_EQ(parts, c.parts) << c.lengths.size() << " blocks, " << c.groups << " groups";
        EXPECT_EQ(after, lines);  // every line once, in order
    }
    // a whole page: one block of 97 lines in groups of 90 still gets two groups
    const PageGroups page = groupPage(PageLines(97, "x"), 90);
    ASSERT_EQ(page.groups.size(), 2u);
    EXPECT_EQ(page.groups[0].height, 49);
    EXPECT_EQ(page.groups[1].height, 48);
    EXPECT_TRUE(groupPage({"", " "}, 90).groups.empty());
}

TEST(PrintGroups, FewerBlocksThanGroupsGivesOneBlockEach) {
    auto groups = selectGroups(blocksOf({7, 3}), 4);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].height, 7);
    EXPECT_EQ(groups[1].firstBlock, 1);
    EXPECT_TRUE(selectGroups({}, 3).empty());
}
