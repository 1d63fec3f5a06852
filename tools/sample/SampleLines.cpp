/*
 * Lays out the lines of the sample reports in code page 437, without line ends. LineBuilder holds
 * a blank row of fixed width into which text is put by column; a later put overwrites an earlier
 * one, so the order of the calls decides what a shared column shows. The functions take their
 * values from the races and horses of SampleRace and keep no state between calls. Positions are a
 * contract with the program's readers, above all columns 42 and 64 of the E blocks and 70 to 78 of
 * the odds tables.
 */
#include "tools/sample/SampleLines.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quarnell::sample {

LineBuilder& LineBuilder::put(int column, std::string_view text) {
    // A column below 1 becomes a huge index here, so nothing is written; text running past the
    // width is cut and the line never grows.
    auto at = static_cast<std::size_t>(column - 1);
    for (char c : text) {
        if (at >= text_.size()) break;
        text_[at++] = c;
    }
    return *this;
}

// Has no bounds check like the one in put: both columns must lie between 1 and the width. A start
// beyond the end writes nothing.
LineBuilder& LineBuilder::fill(int fromColumn, int toColumn, char c) {
    for (int column = fromColumn; column <= toColumn; ++column) {
        text_[static_cast<std::size_t>(column - 1)] = c;
    }
    return *this;
}

std::string LineBuilder::trimmed() const {
    const auto end = text_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
}

// Text wider than the field comes back whole, so a number that is too long keeps all its digits
// and pushes what follows to the right.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Cuts longer text, unlike rightAligned, so the result has exactly width characters.
std::string leftAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

std::string oddsField(double odds) {
    // Rounding to tenths comes before the split so that a carry reaches the whole part: 9.96
    // becomes 100 tenths and "10.0".
    const long tenths = std::lround(odds * 10.0);
    const std::string fraction = std::string(".").append(std::to_string(tenths % 10));
    // Below one the leading zero is dropped: 0.5 is 5 tenths and gives "  .5". The point stays
    // third in the field, as in " 4.0" and "12.5"; odds of 100 would need five characters and move
    // it.
    if (tenths < 10) return "  " + fraction;
    return rightAligned(std::to_string(tenths / 10) + fraction, 4);
}

std::string distanceText(int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "f";
}

std::string postTimeText(int minutes) {
    // Twelve-hour clock without am or pm: 740 minutes is hour 12, (12 + 11) % 12 + 1 = 12, so
    // "12:20"; 785 minutes is hour 13 and gives "1:05".
    const int hour = (minutes / 60 + 11) % 12 + 1;
    const int minute = minutes % 60;
    return std::to_string(hour) + ":" + static_cast<char>('0' + minute / 10) +
           static_cast<char>('0' + minute % 10);
}

std::string idLine(const std::string& title) {
    std::string id = "ID: ";
    // Appended on its own because a hex escape swallows all hex digits after it: "\x01000" would
    // be a single character. The byte lands at column 52, the placeholders at 53 to 55.
    id += '\x01';
    id += "000";
    return LineBuilder().put(1, title).put(IdColumn, id).trimmed();
}

std::string raceBoxTop() {
    // The corners go in after the fill, which would otherwise overwrite them.
    return LineBuilder(72).fill(1, 72, box::DoubleH).put(1, "\xC9").put(72, "\xBB").full();
}

std::string raceBoxMiddle(const SampleRace& race) {
    const std::string text = " " + race.track + "  Race " + std::to_string(race.number) + "   " +
                             distanceText(race.distance) + (race.turf ? " turf" : " dirt") + "   " +
                             race.kind + "   post " + postTimeText(race.postTime) + "   par " +
                             std::to_string(race.par);
    // The right border is put last, so column 72 keeps it even when the text reaches that far.
    return LineBuilder(72).put(1, "\xBA").put(2, text).put(72, "\xBA").full();
}

std::string raceBoxBottom() {
    return LineBuilder(72).fill(1, 72, box::DoubleH).put(1, "\xC8").put(72, "\xBC").full();
}

// --- E blocks -------------------------------------------------------------

namespace {
std::string upper(std::string text) {
    for (char& c : text) {
        // Changes ASCII letters alone and leaves the upper half of the code page as it is,
        // whatever the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string twoDigits(int value) {
    // Pads with a space, not a zero: 7 gives " 7". A value of 100 would take three characters,
    // which the rating limits in SampleRace.cpp prevent.
    return rightAligned(std::to_string(value), 2);
}

std::string graph(int figure, int par) {
    std::string cells(21, ' ');
    // One cell stands for three points from 40 up, and values outside the scale stick to its ends.
    // Figure 85 gives (85 - 40) / 3 = cell 15, par 76 gives cell 12.
    const int column = std::clamp((figure - 40) / 3, 0, 20);
    const int reference = std::clamp((par - 40) / 3, 0, 20);
    for (int i = 0; i < column; ++i) cells[static_cast<std::size_t>(i)] = box::H;
    // The par bar is set after the run of dashes so that it shows inside it; the square comes last
    // and hides the bar when both fall into one cell.
    cells[static_cast<std::size_t>(reference)] = '|';
    cells[static_cast<std::size_t>(column)] = box::Square;
    return cells;
}
}  // namespace

std::string topBorderLine(const SampleHorse& horse) {
    // The 17 border characters are what marks the start of a block. The rest is appended without a
    // width limit: "Tr: " starts at column 47, and two ten-letter trainers end the line at column
    // 77.
    std::string line = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
    line +=
        "  " + twoDigits(horse.number) + " " + leftAligned(upper(horse.name), 24) + "Tr: " + horse.trainer;
    if (!horse.formerTrainer.empty()) line += " (was " + horse.formerTrainer + ")";
    return line;
}

std::string infoLine(const SampleHorse& horse, const SampleRace& race) {
    LineBuilder line;
    line.put(1, "\xB3").put(10, "\xB3");
    // The cap at 999 holds the day count to columns 2 to 5, clear of the age at 7.
    line.put(2, rightAligned(std::to_string(std::min(horse.daysSince, 999)), 3) + "d");
    line.put(7, std::to_string(horse.age) + horse.sex);
    line.put(12, race.track + " " + distanceText(race.distance) + (race.turf ? "T" : ""));
    line.put(23, race.kind);
    line.put(47, "ML " + rightAligned(horse.morningLine, 5));
    line.put(58, "starts " + std::to_string(horse.races.size()));
    return line.trimmed();
}

// Captions stand over the fields of raceLine, so a field moved there has to be moved here too.
std::string blockCaptionLine() {
    return LineBuilder()
        .put(1, "\xB3")
        .put(10, "\xB3")
        .put(11, "trk")
        .put(16, "rs")
        .put(19, "cd")
        .put(22, "dist")
        .put(28, "E  M  L")
        .put(37, "fin")
        .put(43, "graph")
        .put(66, "bt/nb")
        .put(72, "strength")
        .trimmed();
}

std::string raceLine(const PastRace& past, int par) {
    LineBuilder line;
    line.put(1, "\xB3").put(2, shortDayText(past.day)).put(10, "\xB3");
    line.put(11, past.track);
    // The plus sign is added by hand since to_string writes only the minus: 5 gives " +5", -9
    // gives " -9" and 0 gives "  0".
    line.put(15, rightAligned(
                     std::string(past.trackSpeed > 0 ? "+" : "").append(std::to_string(past.trackSpeed)), 3));
    line.put(19, past.condition);
    line.put(22, distanceText(past.distance) + (past.turf ? "T" : ""));
    line.put(28, twoDigits(past.early) + " " + twoDigits(past.middle) + " " + twoDigits(past.late));
    line.put(37, rightAligned(std::to_string(past.figure), 3));
    // The 21 cells of the graph fill columns 43 to 63 exactly, between the two vertical lines that
    // mark a race line.
    line.put(42, "\xB3").put(43, graph(past.figure, par)).put(64, "\xB3");
    line.put(66, twoDigits(past.beaten) + "/" + twoDigits(past.notBeaten));
    line.put(72, twoDigits(past.strength[0]) + " " + twoDigits(past.strength[1]) + " " +
                     twoDigits(past.strength[2]));
    line.put(80, "\xB3");
    return line.full();
}

// Must not show a vertical line at column 42 or 64, or it would look like a race line. With 120
// days the second group of dots falls on 39, 42 and 45, and the line ends there.
std::string gapLine(int days) {
    const std::string dots = "\xFA  \xFA  \xFA";
    return LineBuilder()
        .put(1, "\xB3")
        .put(10, "\xB3")
        .put(15, dots + "  " + std::to_string(days) + " days away  " + dots)
        .trimmed();
}

std::string tripLine(const PastRace& past) {
    return LineBuilder()
        .put(1, "\xB3")
        .put(10, "\xB3")
        .put(12, past.trip)
        .put(68, "odds " + oddsField(past.odds))
        .trimmed();
}

std::string worksLine(const SampleHorse& horse, const SampleRace& race, int seed) {
    static const char* const works[] = {"3f ft :36.1 b", "4f ft :48.2 h",  "5f ft 1:01.0 b",
                                        "4f gd :49.4 b", "6f ft 1:14.3 h", "5f fm 1:02.2 b"};
    LineBuilder line;
    line.put(1, "\xB3").put(3, "works").put(10, "\xB3");
    for (int i = 0; i < 2; ++i) {
        // Derived from the horse number and seed instead of random draws. Horse 3 with seed 1
        // worked 9 and 16 days before the race; the second work is a week older than the first.
        const int daysBack = 5 + 7 * i + (horse.number + seed) % 5;
        // The sum must not be negative, as it ends up as an array index. Horse 3 with seed 1 gets
        // entries 22 % 6 = 4 and 5; neighbouring sums never pick the same entry twice on a line.
        const auto which = static_cast<std::size_t>((horse.number * 7 + seed + i) % 6);
        line.put(12 + 34 * i,
                 shortDayText(race.day - daysBack).substr(0, 5) + " " + race.track + " " + works[which]);
    }
    return line.trimmed();
}

std::string bottomBorderLine(const SampleHorse& horse) {
    std::string line = "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1";
    line += std::string(12, box::H);
    line += '\xD9';
    // A horse without races shows "best 0".
    int best = 0;
    for (const PastRace& past : horse.races) best = std::max(best, past.figure);
    line += "  best " + std::to_string(best) + "   A " + oddsField(horse.oddsA) + "   X " +
            oddsField(horse.oddsX);
    return line;
}

// --- odds tables ----------------------------------------------------------

namespace {
// Average of one value over a horse's newest `count` races; -1 without races.
int average(const SampleHorse& horse, std::size_t count, const std::function<int(const PastRace&)>& value) {
    const std::size_t n = std::min(count, horse.races.size());
    // Ratings are never negative, so -1 cannot be mistaken for an average. With fewer than count
    // races, those present are averaged, rounded down.
    if (n == 0) return -1;
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += value(horse.races[i]);
    return sum / static_cast<int>(n);
}

// '*' for the best value of the field, '+' for the second best, else ' '.
char rankMark(const SampleRace& race, const SampleHorse& horse, std::size_t count,
              const std::function<int(const PastRace&)>& value) {
    const int own = average(horse, count, value);
    if (own < 0) return ' ';
    int better = 0;
    for (const SampleHorse& other : race.horses) {
        // Strictly better, so equal horses share a mark: averages 88, 88 and 85 give '*', '*' and
        // a blank, because two horses beat the third. Horses without races count as -1 and beat
        // nobody.
        if (average(other, count, value) > own) ++better;
    }
    return better == 0 ? '*' : better == 1 ? '+' : ' ';
}

char figureSymbol(const SampleHorse& horse, std::size_t index) {
    const PastRace& past = horse.races[index];
    // Days from this race to the horse's next start: today's race for the newest, else the gap
    // stored with the race one place newer. The tests below run in order of priority and the first
    // match wins.
    const int gapAfter = index == 0 ? horse.daysSince : horse.races[index - 1].daysBefore;
    if (gapAfter >= 90) return '/';
    if (past.condition == "sy" || past.condition == "my") return '.';
    if (past.turf) return '-';
    if (index + 1 < horse.races.size()) {
        const bool route = past.distance >= 80;
        // Compares with the next older race; '~' marks a switch across 80 tenths of a furlong in
        // either direction. The oldest race has nothing to compare with.
        const bool before = horse.races[index + 1].distance >= 80;
        if (route != before) return '~';
    }
    return ' ';
}
}  // namespace

// Some literals are split after \xB3 because the F or C that follows is a hex digit and would
// become part of the escape. The A and X land at 72 and 77, over the decimal points.
std::string oddsCaptionLine() {
    return LineBuilder()
        .put(1, " # Horse")
        .put(22, "\xB3Pace")
        .put(32,
             "\xB3"
             "Final figures")
        .put(53,
             "\xB3"
             "Cmp 2 3 4")
        .put(63, "\xB3 ML     A    X  \xB3")
        .trimmed();
}

std::string oddsHeaderLine() {
    LineBuilder line;
    line.fill(1, 79, box::H);
    // The marks at 72 and 77 belong to the pattern by which the table is recognised; the closing
    // line has none there.
    for (int column : {22, 32, 53, 63, 72, 77}) line.put(column, "\xC2");
    line.put(80, "\xBF");
    return line.full();
}

std::string oddsEntryLine(const SampleRace& race, const SampleHorse& horse) {
    LineBuilder line;
    line.put(1, twoDigits(horse.number)).put(4, leftAligned(horse.name, 18));
    // Wrapped in std::function because each lambda has its own type, and the loop below needs
    // pointers of one type.
    const std::function<int(const PastRace&)> early = [](const PastRace& p) { return p.early; };
    const std::function<int(const PastRace&)> middle = [](const PastRace& p) { return p.middle; };
    const std::function<int(const PastRace&)> late = [](const PastRace& p) { return p.late; };
    const std::function<int(const PastRace&)> figure = [](const PastRace& p) { return p.figure; };
    int column = 23;
    for (const auto* value : {&early, &middle, &late}) {
        const int rating = average(horse, 5, *value);
        line.put(column, rating < 0 ? "--" : twoDigits(rating));
        line.put(column + 2, std::string(1, rankMark(race, horse, 5, *value)));
        column += 3;
    }
    // Slots fill from the left, so three races use columns 33, 37 and 41, the newest at 41, and
    // the last two slots stay blank.
    const std::size_t shown = std::min<std::size_t>(5, horse.races.size());
    for (std::size_t k = 0; k < shown; ++k) {  // oldest of the five on the left
        const std::size_t index = shown - 1 - k;
        line.put(33 + 4 * static_cast<int>(k),
                 twoDigits(horse.races[index].figure) + figureSymbol(horse, index));
    }
    for (int k = 0; k < 3; ++k) {
        // Best and second best by the average figure of the last 2, 3 and 4 races.
        line.put(55 + 3 * k, std::string(1, rankMark(race, horse, static_cast<std::size_t>(k + 2), figure)));
    }
    for (int separator : {22, 32, 53, 63, 80}) line.put(separator, "\xB3");
    line.put(64, rightAligned(horse.morningLine, 4));
    // Odds take columns 70 to 73 and 75 to 78, which puts their points at 72 and 77; hence no
    // separators in those columns.
    line.put(70, oddsField(horse.oddsA)).put(75, oddsField(horse.oddsX));
    return line.full();
}

std::string oddsClosingLine() {
    LineBuilder line;
    line.fill(1, 79, box::H);
    for (int column : {22, 32, 53, 63}) line.put(column, "\xC1");
    line.put(80, "\xD9");
    return line.full();
}

}  // namespace quarnell::sample
