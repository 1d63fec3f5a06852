#pragma once
// The report lines of the sample texts, in code page 437. Columns count from
// 1 as the program's readers count them:
//  - E blocks: a top border line holding DA, 8 x C4, C2, 7 x C4; race lines
//    with the vertical line B3 at columns 42 and 64; gap and work lines with
//    other characters there; a bottom border line holding C0, 8 x C4, C1,
//    12 x C4, D9.
//  - odds tables: a header line of exactly 80 characters whose columns 70 to
//    78 are C4 C4 C2 C4 C4 C4 C4 C2 C4, then entry lines of exactly 80
//    characters with the two odds fields in columns 70-73 and 75-78 (a point
//    at 72 and 77), then a closing line.
//  - identification line: "ID: " at column 48, then the marker byte and three
//    placeholders.
#include <string>
#include <string_view>

#include "tools/sample/SampleRace.h"

namespace quarnell::sample {

namespace box {
inline constexpr char H = '\xC4', V = '\xB3', TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0',
                      BottomRight = '\xD9', Down = '\xC2', Up = '\xC1', DoubleH = '\xCD', DoubleV = '\xBA',
                      DoubleTopLeft = '\xC9', DoubleTopRight = '\xBB', DoubleBottomLeft = '\xC8',
                      DoubleBottomRight = '\xBC', Dot = '\xFA', Square = '\xFE';
}

inline constexpr int IdColumn = 48;

// A line of fixed width filled with spaces; text is put at 1-based columns.
class LineBuilder {
public:
    explicit LineBuilder(int width = 80) : text_(static_cast<std::size_t>(width), ' ') {}
    LineBuilder& put(int column, std::string_view text);
    LineBuilder& fill(int fromColumn, int toColumn, char c);  // both included
    std::string full() const { return text_; }                // the whole width
    std::string trimmed() const;                              // without trailing spaces

private:
    std::string text_;
};

std::string rightAligned(const std::string& text, std::size_t width);
std::string leftAligned(const std::string& text, std::size_t width);
std::string oddsField(double odds);     // 4 characters: "12.5", " 4.0", "  .5"
std::string distanceText(int tenths);   // "8.5f"
std::string postTimeText(int minutes);  // "1:05", "12:20"

std::string idLine(const std::string& title);
std::string raceBoxTop();
std::string raceBoxMiddle(const SampleRace& race);
std::string raceBoxBottom();

// E blocks
std::string topBorderLine(const SampleHorse& horse);
std::string infoLine(const SampleHorse& horse, const SampleRace& race);
std::string blockCaptionLine();
std::string raceLine(const PastRace& past, int par);
std::string gapLine(int days);
std::string tripLine(const PastRace& past);
std::string worksLine(const SampleHorse& horse, const SampleRace& race, int seed);
std::string bottomBorderLine(const SampleHorse& horse);

// Odds tables
std::string oddsCaptionLine();
std::string oddsHeaderLine();
std::string oddsEntryLine(const SampleRace& race, const SampleHorse& horse);
std::string oddsClosingLine();

}  // namespace quarnell::sample
