// Decoding the day file into the day text: blocks, the marker rule, the date.
#include "data/Decoder.h"

#include "io/FileError.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {
constexpr std::size_t B = DayFileBlockSize;

// Builds the one block that goes before the data. Both numbers are 16 bits wide with the low byte
// first: day 9589 is 0x2575, so byte 2 holds 0x75 and byte 3 holds 0x25.
std::string header(std::uint16_t blocks, std::uint16_t day) {
    std::string h(B, '\0');
    h[0] = static_cast<char>(blocks & 0xFF);
    h[1] = static_cast<char>(blocks >> 8);
    h[2] = static_cast<char>(day & 0xFF);
    h[3] = static_cast<char>(day >> 8);
    for (std::size_t i = 4; i < B; ++i) h[i] = static_cast<char>(i % 0xE0);  // no marker byte EF
    return h;
}

// Encodes plain bytes with the byte transform (its own inverse).
std::string encode(const std::string& plain) {
    std::string out(plain);
    // The cast to an unsigned byte comes first because char may be signed, and codes above 127
    // would then be negative.
    for (char& c : out) c = static_cast<char>(transformByte(static_cast<std::uint8_t>(c)));
    return out;
}

// EF is the stored form of plain value 1, as the transform test shows. Text that is to pass
// through unchanged must therefore hold no 1.
const char kMarkerByte = static_cast<char>(0xEF);

struct DayFixture : ::testing::Test {
    TempFolder dir;
    std::string dat() const { return dir / "Quarnell.DAT"; }
    std::string txt() const { return dir / "Quarnell.TXT"; }
    // Runs the whole way from file to file and returns what was written to disk, not what the
    // decoder reported. An error from the decoder goes through to the test.
    std::string decode(const std::string& fileBytes, const std::string& id = "AB12") {
        dir.write("Quarnell.DAT", fileBytes);
        decodeDayFile(dat(), txt(), id);
        return dir.read("Quarnell.TXT");
    }
};
}  // namespace

TEST(DayFileBytes, TransformMatchesTheStoredForms) {
    const std::pair<int, int> pairs[] = {{0x41, 0xEB}, {0x30, 0xFC}, {0x20, 0xFD}, {0xB3, 0xC4},
                                         {0x0D, 0x2F}, {0x0A, 0x5F}, {0x0C, 0x3F}, {0x02, 0xDF},
                                         {26, 0x5E},   {0x01, 0xEF}};
    for (auto [plain, stored] : pairs) {
        EXPECT_EQ(transformByte(static_cast<std::uint8_t>(plain)), stored) << plain;
        EXPECT_EQ(transformByte(static_cast<std::uint8_t>(stored)), plain) << stored;
    }
    // That every one of the 256 values comes back also proves that no two share a stored form, so
    // encode() loses nothing.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(transformByte(transformByte(static_cast<std::uint8_t>(b))), b);
}

TEST_F(DayFixture, DecodesEveryBlockAndReturnsTheHeader) {
    std::string plain;
    // The values run from 2 to 201 and then start again.
    for (std::size_t i = 0; i < 2 * B; ++i) plain += static_cast<char>(i % 200 + 2);  // no marker value 1
    dir.write("Quarnell.DAT", header(2, 9589) + encode(plain) + "tail");  // trailing piece ignored
    const DayFileHeader h = decodeDayFile(dat(), txt(), "0000");
    EXPECT_EQ(h.blockCount, 2);
    EXPECT_EQ(h.raceDay, 9589);
    // The texts are compared inside EXPECT_TRUE so that a failure does not print two whole blocks
    // of bytes.
    EXPECT_TRUE(dir.read("Quarnell.TXT") == plain);
    // The exact list also proves that no working file is left behind.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"Quarnell.DAT", "Quarnell.TXT"}));
}

TEST_F(DayFixture, NoDataBlocksGivesAnEmptyText) {
    EXPECT_EQ(decode(header(0, 365)), "");
    // An empty result alone would not show that a text was written, so the file itself is looked
    // for.
    EXPECT_TRUE(dir.exists("Quarnell.TXT"));
}

// A header that disagrees with the file's length: every whole block there is
// decoded and the message says what was counted and what was there; a file of
// only its header (while it counts blocks) writes nothing, so the day text of
// before stays.
TEST_F(DayFixture, HeaderThatDisagreesWithTheLength) {
    // counted is what the header claims and decoded is what the length allows; the rows set the
    // two against each other.
    struct Case {
        const char* what;
        std::uint16_t counted;
        std::string body;
        std::string text;  // the day text afterwards
        std::size_t decoded;
        const char* told;  // in the message; "" for none
    };
    const std::string block1 = encode(std::string(B, 'x'));
    const std::string block2 = encode(std::string(B, 'y'));
    const std::string both = std::string(B, 'x') + std::string(B, 'y');
    const std::string yesterday = "yesterday's text";
    // In the second row the header counts 3 blocks, but after block 1 only 100 bytes follow. They
    // make no whole block, so they are dropped and one block is decoded. The last row has nothing
    // to decode either, but its header agrees, so yesterday's text gives way to an empty one.
    const Case cases[] = {
        {"header only, N = 133: yesterday's text stays", 133, "", yesterday, 0,
         "holds only its header, though the header counts 133 blocks. The day text of before is kept"},
        {"the piece after block 1 is not a block", 3, block1 + std::string(100, 'y'), std::string(B, 'x'), 1,
         "is cut short: it holds 1 of its 3 blocks"},
        {"cut at block 2 of 5", 5, block1 + block2, both, 2, "is cut short: it holds 2 of its 5 blocks"},
        {"whole file", 2, block1 + block2, both, 2, ""},
        {"N = 0 with two blocks: both decoded", 0, block1 + block2, both, 2,
         "counts 0 blocks in its header but holds 2: all 2 are decoded"},
        {"N = 1 with two blocks: both decoded", 1, block1 + block2, both, 2,
         "counts 1 block in its header but holds 2: all 2 are decoded"},
        {"N = 0 and no block: an empty day", 0, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        // Both files are written anew for each row, so no row can pass on the text that the row
        // before it left.
        dir.write("Quarnell.TXT", yesterday);
        dir.write("Quarnell.DAT", header(c.counted, 0) + c.body);
        const DecodedDay day = decodeDayFile(dat(), txt(), "0000");
        EXPECT_TRUE(dir.read("Quarnell.TXT") == c.text) << c.what;
        EXPECT_EQ(day.blockCount, c.counted) << c.what;
        EXPECT_EQ(day.blocksDecoded, c.decoded) << c.what;
        const std::string message = dayFileMessage(dat(), day);
        // Rows without a message need a check of their own, because a search for an empty phrase
        // would succeed in any message.
        if (*c.told == '\0') {
            EXPECT_EQ(message, "") << c.what;
        } else {
            EXPECT_NE(message.find("\"" + dat() + "\" " + c.told), std::string::npos)
                << c.what << ": " << message;
        }
        // A file counts as header only when blocks were promised and none is there: true for 133
        // and 0, false for 0 and 0.
        EXPECT_EQ(readDayFileHeader(dat()).headerOnly(), c.counted > 0 && c.decoded == 0) << c.what;
    }
}

#ifndef _WIN32
TEST_F(DayFixture, AnythingButAFileIsRefusedWithoutWaiting) {
    // A named pipe with no writer would block a plain open for ever.
    quarnell::testing::FifoGuard fifo(dat());
    try {
        decodeDayFile(dat(), txt(), "0000");
        // Reaching this line means that no error was thrown; FAIL ends the test here.
        FAIL() << "a named pipe was read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + dat() + "\": a FIFO stands there, not a plain file"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fifo.blocked());
    // A refused day file must not leave even an empty day text.
    EXPECT_FALSE(dir.exists("Quarnell.TXT"));
}
#endif

// Each marker stands at the first of four places that the id fills. The expected text is built
// here by plain overwriting and compared with the decoder's.
TEST_F(DayFixture, MarkerRuns) {
    struct Case {
        const char* what;
        std::size_t markerAt, secondMarkerAt;  // secondMarkerAt 0: none
        std::string id;
    };
    const Case cases[] = {
        {"a run at 4094 crosses into the next block", 4094, 0, "AB12"},
        {"a marker inside a run restarts it", 100, 102, "AB12"},
        {"a short id reads 0 for the missing characters", 10, 0, "7Q"},
        {"an empty id", 10, 0, ""},
        {"only four characters of a long id", 4095, 0, "WXYZ99"},
    };
    for (const Case& c : cases) {
        std::string plain(2 * B, '.');
        std::string stored = encode(plain);
        // The marker is put in after encoding, since it is a stored byte and not a plain one.
        stored[c.markerAt] = kMarkerByte;
        if (c.secondMarkerAt != 0) stored[c.secondMarkerAt] = kMarkerByte;
        const std::string out = decode(header(2, 0) + stored, c.id);

        std::string expected = plain;
        // Padding before the cut covers every length: "7Q" becomes "7Q00", an empty id "0000", and
        // "WXYZ99" is cut to "WXYZ".
        std::string id4 = (c.id + "0000").substr(0, 4);
        // The second run is laid over the first, which is what a restart means: markers at 100 and
        // 102 with "AB12" give "ABAB12" from 100 to 105.
        for (std::size_t start : {c.markerAt, c.secondMarkerAt}) {
            if (start == 0) continue;
            for (std::size_t i = 0; i < 4; ++i) expected[start + i] = id4[i];
        }
        EXPECT_TRUE(out == expected) << c.what;
    }
}

TEST_F(DayFixture, TwoMarkersTwoApartGiveTwoThenFourCharacters) {
    // Blanks fill up the block, because a piece shorter than a block would not be decoded at all.
    std::string stored = encode("abcdefgh") + encode(std::string(B - 8, ' '));
    stored[1] = kMarkerByte;
    stored[3] = kMarkerByte;
    // The marker at 1 gives W and X, then the one at 3 starts again and gives W, X, Y and Z over
    // places 3 to 6. The a and the h outside the runs stay.
    EXPECT_EQ(decode(header(1, 0) + stored, "WXYZ").substr(0, 8), "aWXWXYZh");
}

TEST_F(DayFixture, ReadOnlyDayFileDecodes) {
    dir.write("Quarnell.DAT", header(1, 0) + encode(std::string(B, 'r')));
    // Without an option, permissions() replaces the whole mode, so the owner's write permission
    // goes. A decoder that opened the day file for writing would fail.
    std::filesystem::permissions(dat(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_NO_THROW(decodeDayFile(dat(), txt(), "0000"));
    EXPECT_TRUE(dir.read("Quarnell.TXT") == std::string(B, 'r'));
}

TEST_F(DayFixture, ShortFileNamesItAndWritesNothing) {
    dir.write("Quarnell.TXT", "yesterday");
    // One byte less than a block is not even a whole header, unlike the header-only file above,
    // which is reported without an error.
    dir.write("Quarnell.DAT", std::string(B - 1, 'x'));
    try {
        decodeDayFile(dat(), txt(), "0000");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(dat()), std::string::npos) << e.what();
        EXPECT_EQ(e.path(), dat());
    }
    EXPECT_EQ(dir.read("Quarnell.TXT"), "yesterday");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"Quarnell.DAT", "Quarnell.TXT"}));
}

TEST_F(DayFixture, MissingFileAndUnwritableTextFail) {
    // No day file has been written yet, so this error comes from the reading side.
    EXPECT_THROW(decodeDayFile(dat(), txt(), "0000"), FileError);
    dir.write("Quarnell.DAT", header(1, 0) + std::string(B, 'x'));
    // Now the day file is whole and only the target folder is missing, so the error must come from
    // writing the text.
    EXPECT_THROW(decodeDayFile(dat(), dir / "NoFolder/Quarnell.TXT", "0000"), FileError);
}

TEST(RaceDate, Examples) {
    // Day 0 is the start of the count. Day 365 falls on the same date a year later because no 29
    // February lies between, 9589 is itself a leap day, and 65535 is the largest 16-bit day.
    EXPECT_EQ(raceDateText(0), "Wed 28-Nov-1973");
    EXPECT_EQ(raceDateText(365), "Thu 28-Nov-1974");
    EXPECT_EQ(raceDateText(9589), "Tue 29-Feb-2000");
    EXPECT_EQ(raceDateText(65535), "Thu 03-May-2153");
}

TEST(RaceDate, AgreesWithTheCalendarForEveryDay) {
    using namespace std::chrono;
    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_days epoch = sys_days{1973y / November / 28};
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap to 0 after 65535 and
    // the loop would not end.
    for (unsigned d = 0; d <= 65535; ++d) {
        const sys_days when = epoch + days{d};
        const year_month_day ymd{when};
        char expected[32];
        // c_encoding() counts from Sunday as 0, like the table, while months count from 1, hence
        // the step back.
        std::snprintf(expected, sizeof expected, "%s %02u-%s-%d", kWeekdays[weekday{when}.c_encoding()],
                      static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                      static_cast<int>(ymd.year()));
        // ASSERT stops at the first wrong day; an error in the calendar could otherwise print
        // thousands of failures.
        ASSERT_EQ(raceDateText(static_cast<std::uint16_t>(d)), expected) << "day " << d;
    }
}

TEST(FindDayFile, AnyLetterCase) {
    TempFolder dir;
    EXPECT_EQ(findDayFile(dir.path()), "");
    // A folder that does not exist gives an empty result, not an error.
    EXPECT_EQ(findDayFile(dir / "missing/"), "");
    // The whole name has to match, so a longer name that only begins with it is not found.
    dir.write("quarnell.dat.txt", "x");
    // A folder at the name is found (the start says what it is), but any file
    // of the name goes before it.
    std::filesystem::create_directory(dir / "QUARNELL.DAT");
    EXPECT_EQ(findDayFile(dir.path()), dir / "QUARNELL.DAT");
#ifdef _WIN32  // on Windows two names that differ in letter case only are one file
    std::filesystem::remove(dir / "QUARNELL.DAT");
#endif
    dir.write("quarnell.Dat", "x");
    EXPECT_EQ(findDayFile(dir.path()), dir / "quarnell.Dat");
#ifndef _WIN32
    // With several spellings present at once, the exact one wins.
    dir.write("Quarnell.DAT", "x");
    EXPECT_EQ(findDayFile(dir.path()), dir / "Quarnell.DAT");
#endif
}
