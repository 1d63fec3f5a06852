// Line rules shared by every text file of the program.
#include "io/FileError.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quarnell;

namespace {
// A temporary folder of its own for each test, removed afterwards.
class TextFileTest : public ::testing::Test {
protected:
    std::string tempPath(const std::string& name) const { return dir_.file(name); }

    // Sends the bytes through a real file and back. Each call replaces the same lines.txt, so a
    // table of cases can run in one test without earlier text showing through.
    std::vector<std::string> linesOf(const std::string& bytes) const {
        const std::string path = tempPath("lines.txt");
        writeAllBytesSafely(path, bytes);
        return readAllLines(path);
    }

private:
    quarnell::testing::TempFolder dir_{"quarnell-textfile"};
};
}  // namespace

TEST_F(TextFileTest, LineReaderAppliesTheLineRules) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The literals are broken after \x1A so that the next letter, itself a hex digit, isn't taken
    // into the escape.
    const std::vector<Case> cases = {
        {"LF and CR LF both end a line", "a\nb\r\nc", {"a", "b", "c"}},
        {"a lone CR is dropped", "a\rb\n", {"ab"}},
        {"Ctrl-Z ends the text",
         std::string("a\nb\x1A"
                     "c\nd\n"),
         {"a", "b"}},
        {"Ctrl-Z at a line start",
         std::string("a\n\x1A"
                     "b\n"),
         {"a"}},
        {"empty lines kept", "\n\nx\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"bytes above 127 pass", "\xC4\xB3\xDA\n", {"\xC4\xB3\xDA"}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.what;
}

// With a 64 KiB buffer each line of 200000 bytes needs several fills. The first ends in CR LF, the
// second at the end of the file, so both endings are met after a crossing.
TEST_F(TextFileTest, LineReaderLongLinesCrossBufferBoundaries) {
    const std::string longLine(200000, 'x');
    EXPECT_EQ(linesOf(longLine + "\r\n" + longLine), (std::vector<std::string>{longLine, longLine}));
}

TEST_F(TextFileTest, SafeFileWriterLeavesTheOldFileUntilCommit) {
    const std::string path = tempPath("safe.txt");
    writeAllBytesSafely(path, "old");
    {
        // The inner scope makes the destructor run without a commit. Until then the new line must
        // not show under the real name, and afterwards the part file must be gone too.
        SafeFileWriter writer(path);
        writer.writeLine("new");
        EXPECT_EQ(readAllBytes(path), "old");
    }  // destroyed without commit
    EXPECT_EQ(readAllBytes(path), "old");
    EXPECT_FALSE(fileExists(path + ".part"));
    // A second writer on the same path shows that the abandoned one doesn't block it. writeLine
    // adds the CR LF itself.
    SafeFileWriter writer(path);
    writer.writeLine("new");
    writer.commit();
    EXPECT_EQ(readAllBytes(path), "new\r\n");
}

TEST_F(TextFileTest, FileErrorsNameTheFileAndTheReason) {
    try {
        // Opening happens in the constructor, so the error is expected here, before any line is
        // read.
        LineReader reader(tempPath("missing.txt"));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
        // The quote closes the file name, so the reason must follow it directly and end the
        // message.
        EXPECT_TRUE(std::string(e.what()).ends_with("\": " + e.reason())) << e.what();
#ifndef _WIN32  // Windows has words of its own for it
        EXPECT_EQ(e.reason(), "No such file or directory");
#endif
    }
}

TEST_F(TextFileTest, FileErrorsAReplacedFileIsNamedNotItsPartFile) {
    const std::string folder = tempPath("no-such-folder");
    try {
        // The missing folder makes the constructor itself fail, before anything is written or
        // committed.
        SafeFileWriter writer(folder + "/Quarnell.OPT");
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The whole message is compared, so a ".part" left after the name would fail the test.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + folder + "/Quarnell.OPT\": " + e.reason());
#ifndef _WIN32  // Windows has words of its own for it
        EXPECT_EQ(e.reason(), "No such file or directory");
#endif
    }
}
