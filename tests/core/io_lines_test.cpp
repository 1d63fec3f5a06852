// One set of line rules for text held in memory and for files: splitLines and
// LineReader give the same lines for the same bytes, also when a line spans
// the reader's buffers.
#include "tests/support/TempFolder.h"
#include "io/Lines.h"
#include "io/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quarnell;

namespace {

// One row of the rule table. The same expected lines serve for both the text in memory and the
// file, so a rule changed in only one of the two fails here.
struct LinesCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

class LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, MemoryAndFileAgree) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(splitLines(c.bytes), c.lines) << c.what;
    const quarnell::testing::TempFolder folder;
    folder.write("text", c.bytes);
    EXPECT_EQ(readAllLines(folder / "text"), c.lines) << c.what;
}

// In the last row the two runs fill bytes 0 to 69999 and 70002 to 140001, so both 64 KiB marks,
// 65536 and 131072, fall inside a line.
const std::string kLong(70000, 'x');  // longer than the reader's 64 KiB buffer

// A literal is broken after \x1A because a following b or c would be read as another hex digit.
// The explicit length 5 keeps the leading zero byte, which would otherwise end the string at once.
// In "a\n\r" the CR is dropped but its line still counts, whereas a Ctrl-Z right after LF adds
// none. Tests are named by index because gtest allows no spaces in names.
INSTANTIATE_TEST_SUITE_P(
    Rules, LinesTest,
    ::testing::Values(LinesCase{"empty text", "", {}},
                      LinesCase{"CR LF and LF", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                      LinesCase{"last line without LF", "a\r\nlast", {"a", "last"}},
                      LinesCase{"lone CRs dropped", "a\rb\r\r\nc", {"ab", "c"}},
                      LinesCase{"empty lines kept", "\n\r\n\n", {"", "", ""}},
                      LinesCase{"Ctrl-Z ends the text",
                                "a\r\nb\x1A"
                                "c\r\nd\r\n",
                                {"a", "b"}},
                      LinesCase{"Ctrl-Z opening a line",
                                "a\r\n\x1A"
                                "b\r\n",
                                {"a"}},
                      LinesCase{"a last lone CR is a line", "a\n\r", {"a", ""}},
                      LinesCase{"every other byte kept",
                                std::string("\x00\x02\x0C\xB3\xFF", 5) + "\r\n",
                                {std::string("\x00\x02\x0C\xB3\xFF", 5)}},
                      LinesCase{"a line across buffers", kLong + "\r\n" + kLong + "\x1A", {kLong, kLong}}),
    [](const ::testing::TestParamInfo<LinesCase>& param) { return std::to_string(param.index); });

}  // namespace
