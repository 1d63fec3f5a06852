// Odds tables rescaled after scratches: the table of cases runs each report
// through rescaleOdds on real files and compares the lines written back.
#include "io/FileError.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"
#include "odds/RescaleOdds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnell {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// 69 characters of entry text, the two 4-character fields and two more.
std::string entry(const std::string& first, const std::string& second, const std::string& name = "Horse") {
    std::string line = name;
    // Pads the name with spaces, or cuts a longer one, to exactly 69 characters. The first field
    // therefore sits at offset 69, the dash at 73 and the second field at 74, and the whole line
    // is 80 characters long.
    line.resize(69, ' ');
    line += first + "-" + second + " |";
    return line;
}
// The mark is the exclamation mark at the start of the line. Inside a table such a line is dropped
// and its odds leave the sums; outside a table it is kept like other text.
std::string scratched(const std::string& first, const std::string& second) {
    return entry(first, second, "! Horse");
}
std::string header() {
    std::string line = "Odds";
    line.resize(69, ' ');
    // Nine bytes here and two below bring the header to 80 characters, the same length as an
    // entry.
    line += "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4";
    line += "\xC4\xC4";
    return line;
}

using quarnell::testing::TempFolder;

void writeLines(const std::string& path, const Lines& lines) {
    LineWriter out(path);
    for (const auto& line : lines) out.writeLine(line);
    // Closing finishes the file before rescaleOdds opens it by name.
    out.close();
}

// One report before and after: input is written to disk, expected is compared line by line with
// what stands there afterwards, and name labels a failure.
struct RescaleCase {
    const char* name;
    Lines input;
    Lines expected;
};

// Neither a header nor an entry, so it ends a table, and it must come through unchanged.
const std::string kEnd = "Track conditions: fast";

// The expected numbers follow new = (odds + 1) * S - 1, where S sums 1 / (odds + 1) over the
// entries kept, separately for each field. For 1.0, 1.0 and 2.0, S is 0.5 + 0.5 + 0.333 = 1.333,
// which gives 1.7, 1.7 and 3.0. Where S is already 1, as with three entries of 2.0, nothing
// changes.
std::vector<RescaleCase> rescaleCases() {
    // Far longer than an 80-character entry, and placed both before and after a table, so a line
    // cut or split at some buffer size would show.
    const std::string longLine(200, 'x');
    Lines forty;
    Lines fortyRescaled;
    // Forty entries at 19.0 give S = 40 / 20 = 2, so each becomes 20 * 2 - 1 = 39.0. Entries left
    // out of the sum would change every line.
    for (int i = 0; i < 40; ++i) {
        forty.push_back(entry("19.0", "19.0"));
        fortyRescaled.push_back(entry("39.0", "39.0"));
    }
    std::string shortEntry = entry(" 1.0", " 1.0");
    // One character short of an entry, which is enough to end the table: the lines after it keep
    // their odds, and even a marked one stays.
    shortEntry.pop_back();
    return {
        {"third scratched",
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), scratched(" 2.0", " 2.0"), kEnd},
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), kEnd}},
        {"unmarked, table at the end of the file",
         {"title", header(), entry(" 1.0", " 2.0"), entry(" 1.0", " 2.0"), entry(" 2.0", " 2.0")},
         {"title", header(), entry(" 1.7", " 2.0"), entry(" 1.7", " 2.0"), entry(" 3.0", " 2.0")}},
        {"all scratched",
         {header(), scratched(" 1.0", " 1.0"), scratched(" 2.0", " 2.0"), kEnd},
         {header(), kEnd}},
        {"entry of another length ends the table",
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), entry(" 2.0", " 2.0"), shortEntry,
          entry(" 3.0", " 3.0"), scratched(" 3.0", " 3.0")},
         {header(), entry(" 1.7", " 1.7"), entry(" 1.7", " 1.7"), entry(" 3.0", " 3.0"), shortEntry,
          entry(" 3.0", " 3.0"), scratched(" 3.0", " 3.0")}},
        {"mark outside a table stays",
         {"Scratches: none!", scratched(" 1.0", " 1.0")},
         {"Scratches: none!", scratched(" 1.0", " 1.0")}},
        {"values below 1 lose the leading zero",
         {header(), entry(" 1.0", " 5.0"), entry(" 3.0", " 5.0"), kEnd},
         {header(), entry("  .5", " 1.0"), entry(" 2.0", " 1.0"), kEnd}},
        {"fraction without leading digit is read",
         {header(), entry("  .5", " 2.0"), entry(" 2.0", "  .5"), kEnd},
         {header(), entry("  .5", " 2.0"), entry(" 2.0", "  .5"), kEnd}},
        {"a header ending a table starts none",
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), header(), scratched(" 1.0", " 1.0")},
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), header(), scratched(" 1.0", " 1.0")}},
        {"odds of -1 end the table",
         {header(), entry(" 3.0", " 3.0"), entry("-1.0", " 3.0"), entry(" 3.0", " 3.0")},
         {header(), entry("  .0", "  .0"), entry("-1.0", " 3.0"), entry(" 3.0", " 3.0")}},
        {"odds below -1 end the table",
         {header(), entry("-2.0", " 3.0"), entry(" 1.0", " 1.0")},
         {header(), entry("-2.0", " 3.0"), entry(" 1.0", " 1.0")}},
        {"a field that is no number ends the table",
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), entry("1a.0", " 1.0"),
          entry(" 1.0", " 1.0")},
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), entry("1a.0", " 1.0"),
          entry(" 1.0", " 1.0")}},
        {"a blank field ends the table",
         {header(), entry("   .", " 1.0"), entry(" 1.0", " 1.0")},
         {header(), entry("   .", " 1.0"), entry(" 1.0", " 1.0")}},
        {"odds of 100 or more stay in their field as 99.9",
         {header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), entry(" 1.0", "99.0")},
         {header(), entry(" 2.0", " 1.0"), entry(" 2.0", " 1.0"), entry(" 2.0", "99.9")}},
        {"long lines pass whole",
         {longLine, header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), longLine},
         {longLine, header(), entry(" 1.0", " 1.0"), entry(" 1.0", " 1.0"), longLine}},
        {"more than 31 entries",
         [&] {
             // The lambda runs at once, while the returned list is being built, so capturing the
             // local vectors by reference is sound.
             Lines l{header()};
             l.insert(l.end(), forty.begin(), forty.end());
             return l;
         }(),
         [&] {
             Lines l{header()};
             l.insert(l.end(), fortyRescaled.begin(), fortyRescaled.end());
             return l;
         }()},
    };
}

TEST(RescaleOdds, TableOfCases) {
    for (const auto& c : rescaleCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no report or temporary file of an earlier case can affect
        // the next.
        TempFolder folder;
        const auto report = folder.file("A-1-TAM");
        writeLines(report, c.input);
        rescaleOdds(report, folder.file("Quarnell.TMP"));
        EXPECT_EQ(readAllLines(report), c.expected);
        // The temporary file is gone after a successful run; only the report is left.
        EXPECT_FALSE(fileExists(folder.file("Quarnell.TMP")));
    }
}

// A rescaled table has S close to 1, so rescaling it again should hardly move it. The first fields
// 1.0, 2.5 and 9.0 become .8, 2.1 and 7.9, and the second run gives .8, 2.1 and 7.8.
TEST(RescaleOdds, WritesCrLfAndIsStableOnASecondRun) {
    TempFolder folder;
    const auto report = folder.file("A-1-TAM");
    writeLines(report, {header(), entry(" 1.0", " 4.0"), entry(" 2.5", " 6.0"), entry(" 9.0", "12.0"), kEnd});
    rescaleOdds(report, folder.file("Quarnell.TMP"));
    const std::string once = readAllBytes(report);
    // Looks at the raw bytes, because readAllLines returns the lines without their line ends.
    EXPECT_NE(once.find(kEnd + "\r\n"), std::string::npos);
    const Lines onceLines = readAllLines(report);
    rescaleOdds(report, folder.file("Quarnell.TMP"));
    // The second run only moves values through rounding.
    const Lines again = readAllLines(report);
    ASSERT_EQ(again.size(), 5u);
    for (size_t i = 1; i <= 3; ++i) {
        // The offsets at which entry() puts the two odds fields.
        for (size_t field : {69u, 74u}) {
            const double a = *parseOddsField(std::string_view(onceLines[i]).substr(field, 4));
            const double b = *parseOddsField(std::string_view(again[i]).substr(field, 4));
            // One step of the last digit (0.1) may come from rounding; two steps may not.
            EXPECT_NEAR(a, b, 0.15) << onceLines[i];
        }
    }
}

TEST(RescaleOdds, FailureLeavesTheReportAsItWas) {
    TempFolder folder;
    const auto report = folder.file("A-1-TAM");
    // A successful run would drop the first line and turn the second into .0, so unchanged bytes
    // prove that nothing was written back.
    writeLines(report, {header(), scratched(" 1.0", " 1.0"), entry(" 1.0", " 1.0")});
    const std::string before = readAllBytes(report);
    // The temporary file lies in a folder that does not exist, so it cannot be made.
    EXPECT_THROW(rescaleOdds(report, folder.file("missing/Quarnell.TMP")), FileError);
    EXPECT_EQ(readAllBytes(report), before);
    // Here the report itself is missing: the call throws and leaves no temporary file behind.
    EXPECT_THROW(rescaleOdds(folder.file("gone"), folder.file("Quarnell.TMP")), FileError);
    EXPECT_FALSE(fileExists(folder.file("Quarnell.TMP")));
}

TEST(RescaleOdds, FieldsReadAndWritten) {
    struct Parse {
        const char* field;
        // Empty means that the field does not count as odds, which is what ends a table in the
        // cases above.
        std::optional<double> value;
    };
    // Spaces may lead but not follow the number. Values down to, but not including, -1 are read:
    // at -1 the divisor odds + 1 would be zero.
    for (const Parse& p : {Parse{" 1.0", 1.0}, Parse{"  .5", 0.5}, Parse{"12.5", 12.5}, Parse{"  12", 12.0},
                           Parse{"-0.5", -0.5}, Parse{"-1.0", std::nullopt}, Parse{"-3.0", std::nullopt},
                           Parse{"    ", std::nullopt}, Parse{"   .", std::nullopt},
                           Parse{"1.0 ", std::nullopt}, Parse{"x1.0", std::nullopt}}) {
        SCOPED_TRACE(p.field);
        const auto got = parseOddsField(p.field);
        ASSERT_EQ(got.has_value(), p.value.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *p.value);
        }
    }
    struct Format {
        double value;
        const char* field;
    };
    // The result is always four characters: one decimal, right-aligned, no zero before the point
    // and no minus on a rounded zero. Halves go up, so 1.25 gives 1.3. As 99.96 would round to
    // 100.0, which is five characters, it is held at 99.9 like larger values.
    for (const Format& f :
         {Format{0.5, "  .5"}, Format{0.04, "  .0"}, Format{-1e-12, "  .0"}, Format{1.25, " 1.3"},
          Format{0.95, " 1.0"}, Format{1.0 / 3, "  .3"}, Format{9.96, "10.0"}, Format{99.94, "99.9"},
          Format{99.96, "99.9"}, Format{150.0, "99.9"}, Format{1e300, "99.9"}}) {
        SCOPED_TRACE(f.value);
        EXPECT_EQ(formatOddsField(f.value), f.field);
    }
}

}  // namespace
}  // namespace quarnell
