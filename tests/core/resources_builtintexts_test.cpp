// The five texts the program carries inside itself: their fixed sizes, the A
// and X help texts being one text, the help texts' first line and banner, and
// the sample schedule's 97 lines in the schedule format.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// From the source folder the build names: __FILE__ may be relative to the
// build folder (a compiler cache rewrites it), which the test does not run in.
const std::filesystem::path HelpFolder = std::filesystem::path(QUARNELL_SOURCE_DIR) / "resources" / "help";

std::string readBytes(const std::string& name) {
    std::ifstream in(HelpFolder / name, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << (HelpFolder / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text whose every line ends with CR LF; fails on a lone CR or LF.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        if (end == std::string::npos) break;
        std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone CR or LF in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

const std::set<std::string> CatalogueCodes = {
    "Tam", "GGx", "Fer", "SRx", "Sac", "Fno", "SAx", "Dmr", "LRC", "LAx", "Del", "Cby", "EmD",
    "GPx", "GPW", "OTC", "WOx", "Ind", "APx", "Haw", "FAN", "Mth", "Med", "CDx", "Kee", "TPx",
    "ElP", "KDx", "FGx", "LaD", "Pim", "Lrl", "Tim", "Cnl", "Pen", "MVR", "Tdn", "BtP", "PrM",
    "Prx", "PID", "FEx", "OPx", "RPx", "WRD", "FMT", "Sun", "TuP", "Zia", "Ril", "SrP", "LSx",
    "Hou", "Ret", "DeD", "EvD", "CTx", "Mnr", "FLx", "Bel", "Aqu", "Sar"};

TEST(SampleBuiltinTexts, HaveTheirFixedSizes) {
    const std::vector<std::pair<std::string, std::size_t>> sizes = {{"A-Report.HLP", 3054},
                                                                    {"X-Report.HLP", 3054},
                                                                    {"E-Report.HLP", 6143},
                                                                    {"B-Report.HLP", 2135},
                                                                    {"SimoDump.Lst", 4074}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(readBytes(name).size(), size) << name;
    EXPECT_EQ(readBytes("A-Report.HLP"), readBytes("X-Report.HLP"));
}

TEST(SampleBuiltinTexts, HelpTextsNameThemselvesAndEndWithTheBanner) {
    for (const std::string name : {"A-Report.HLP", "X-Report.HLP", "E-Report.HLP", "B-Report.HLP"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = crlfLines(readBytes(name));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_NE(lines.front().find(name), std::string::npos);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
        // The banner: a double-lined box (corners C9 BB C8 BC) naming the publisher.
        const auto n = lines.size();
        EXPECT_EQ(lines[n - 4].find('\xC9') != std::string::npos, true);
        EXPECT_NE(lines[n - 4].find('\xBB'), std::string::npos);
        EXPECT_NE(lines[n - 3].find("MARROWFEN"), std::string::npos);
        EXPECT_NE(lines[n - 1].find('\xC8'), std::string::npos);
        EXPECT_NE(lines[n - 1].find('\xBC'), std::string::npos);
        // Box drawing of code page 437 in the body (single lines).
        const std::string bytes = readBytes(name);
        for (char c : {'\xB3', '\xC4', '\xDA', '\xBF', '\xC0', '\xD9'}) {
            EXPECT_NE(bytes.find(c), std::string::npos) << static_cast<int>(static_cast<unsigned char>(c));
        }
    }
}

TEST(SampleBuiltinTexts, ScheduleHas97RacesAt11TracksInPostTimeOrder) {
    const std::vector<std::string> lines = crlfLines(readBytes("SimoDump.Lst"));
    ASSERT_EQ(lines.size(), 97u);
    std::set<std::string> tracks;
    int previous = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_EQ(line.size(), 40u);
        // Columns 1-13 post time h:mm right-aligned; 14-16 " - "; 17-18 race
        // number; 19 space; 20-22 track; 23-27 "  -  "; 28-31 distance "8.5f";
        // 32 space; 33 "T" or space; 34-40 spaces.
        const std::string time = line.substr(0, 13);
        const auto colon = time.find(':');
        ASSERT_NE(colon, std::string::npos);
        EXPECT_EQ(colon, 10u);  // right-aligned: the minutes fill columns 12-13
        EXPECT_GE(time.find_first_not_of(' '), 8u);
        const int hour = std::stoi(time.substr(0, colon));
        const int minute = std::stoi(time.substr(colon + 1));
        EXPECT_TRUE(hour >= 1 && hour <= 12 && minute >= 0 && minute < 60);
        const int minutes = (hour == 12 ? 12 : hour + 12) * 60 + minute;  // afternoon and evening
        EXPECT_GE(minutes, previous);
        previous = minutes;
        EXPECT_EQ(line.substr(13, 3), " - ");
        EXPECT_GE(std::stoi(line.substr(16, 2)), 1);
        EXPECT_EQ(line[18], ' ');
        const std::string track = line.substr(19, 3);
        EXPECT_TRUE(CatalogueCodes.count(track)) << track;
        tracks.insert(track);
        EXPECT_EQ(line.substr(22, 5), "  -  ");
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[27])) && line[28] == '.' &&
                    std::isdigit(static_cast<unsigned char>(line[29])) && line[30] == 'f');
        EXPECT_EQ(line[31], ' ');
        EXPECT_TRUE(line[32] == 'T' || line[32] == ' ');
        EXPECT_EQ(line.substr(33), std::string(7, ' '));
    }
    EXPECT_EQ(tracks.size(), 11u);
}

}  // namespace
