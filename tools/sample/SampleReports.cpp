/*
 * Builds the text of sample reports by appending CR LF lines to a string the caller owns. The
 * wording of the box, table and block lines comes from the SampleLines functions, while the code
 * here settles their order, the ranking of the horses and the page breaks. Each appender writes
 * the marker and ID lines first and then puts the shared pieces below them: race box, odds table,
 * horse blocks. Horses are ranked through vectors of pointers, so the races passed in keep their
 * own order.
 */
#include "tools/sample/SampleReports.h"

#include <algorithm>

#include "tools/sample/SampleLines.h"

namespace quarnell::sample {
namespace {

constexpr char FormFeed = '\x0C';
constexpr char ReportMark = '\x02';
constexpr int HorsesPerPage = 4;
constexpr int RacesPerPage = 3;

void add(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

// Takes only the tens and the units, so 5 gives "05" and 112 gives "12"; the value must not be
// negative.
std::string number2(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

std::string raceTitle(const SampleRace& race, const char* kindName) {
    return race.track + "  Race " + std::to_string(race.number) + "  " + kindName + "  " + dayText(race.day);
}

// Writes the rows in the sequence of order, so the caller ranks the horses. The pointers must stay
// valid for the call.
void appendOddsTable(std::string& text, const SampleRace& race,
                     const std::vector<const SampleHorse*>& order) {
    add(text, oddsCaptionLine());
    add(text, oddsHeaderLine());
    for (const SampleHorse* horse : order) add(text, oddsEntryLine(race, *horse));
    add(text, oddsClosingLine());
}

void appendRaceBox(std::string& text, const SampleRace& race) {
    add(text, raceBoxTop());
    add(text, raceBoxMiddle(race));
    add(text, raceBoxBottom());
}

// One horse's block; keeps at most maxRaces race lines (all when negative).
void appendBlock(std::string& text, const SampleRace& race, const SampleHorse& horse, int maxRaces) {
    add(text, topBorderLine(horse));
    add(text, infoLine(horse, race));
    add(text, blockCaptionLine());
    // This gap line stands above the newest race line, so a horse without races gets none. 44 days
    // give no line, 45 days do.
    if (!horse.races.empty() && horse.daysSince >= 45) add(text, gapLine(horse.daysSince));
    // With ten races, a limit of 3 gives 3 and -1 gives 10; with two races, a limit of 3 gives 2.
    const std::size_t count =
        maxRaces < 0 ? horse.races.size() : std::min(horse.races.size(), static_cast<std::size_t>(maxRaces));
    for (std::size_t i = 0; i < count; ++i) {
        add(text, raceLine(horse.races[i], race.par));
        // A negative limit also stands for the whole block: only then are the trip lines and the
        // works line written.
        if (maxRaces < 0) add(text, tripLine(horse.races[i]));
        // A gap line goes only between two race lines that are both written. With a count of 3,
        // race 2 gets none, even if the horse has older races.
        if (i + 1 < count && horse.races[i].daysBefore >= 45) add(text, gapLine(horse.races[i].daysBefore));
    }
    if (maxRaces < 0) add(text, worksLine(horse, race, race.number));
    add(text, bottomBorderLine(horse));
}

}  // namespace

std::string reportTag(char kind, int trackNumber, const std::string& track, int race) {
    std::string tag(1, kind);
    tag += number2(trackNumber) + track;
    // For other kinds the race number is ignored, which is why appendTrackReport can pass 0.
    if (kind == 'E' || kind == 'B') tag += number2(race);
    return tag;
}

void appendTrackReport(std::string& text, char kind, const std::vector<SampleRace>& races) {
    // The list must not be empty. Track, number and day of the whole report are taken from its
    // first race.
    const SampleRace& first = races.front();
    const char* kindName = kind == 'A' ? "A-Report" : "X-Report";
    const std::string heading = first.track + "  " + kindName + "  " + dayText(first.day);
    const std::string tag = reportTag(kind, first.trackNumber, first.track, 0);
    // The form feed is made a string first: a char plus a literal would move the pointer instead
    // of joining text.
    add(text, std::string(1, FormFeed) + "@" + tag + "   " + heading);
    add(text, idLine("  Marrowfen QUARNELL   " + std::string(kindName) + "   " + first.track));
    add(text, "");
    for (std::size_t r = 0; r < races.size(); ++r) {
        // With three races to a page, races 3 and 6 (counted from 0) open a new one. Race 0 needs
        // no break, as the marker line has already begun the page.
        if (r > 0 && r % RacesPerPage == 0) {
            add(text, FormFeed + heading + "  continued");
            add(text, "");
        }
        const SampleRace& race = races[r];
        std::vector<const SampleHorse*> order;
        for (const SampleHorse& horse : race.horses) order.push_back(&horse);
        if (kind == 'X') {
            // Lowest oddsX first; the stable sort leaves horses with equal odds in race order.
            std::stable_sort(order.begin(), order.end(),
                             [](const SampleHorse* a, const SampleHorse* b) { return a->oddsX < b->oddsX; });
        }
        appendRaceBox(text, race);
        appendOddsTable(text, race, order);
        add(text, "");
    }
}

namespace {

// The opening of a one-race report (E, B): the marker line (mark, then the
// tag), the ID line, a blank line and the race box.
void appendRaceReportHeading(std::string& text, const SampleRace& race, char kind, char mark) {
    const std::string kindName = std::string(1, kind) + "-Report";
    const std::string tag = reportTag(kind, race.trackNumber, race.track, race.number);
    // The parentheses make "@" and the tag a string before the mark is joined to it; mark + "@"
    // alone would be pointer arithmetic.
    add(text, mark + ("@" + tag) + "   " + raceTitle(race, kindName.c_str()));
    add(text, idLine("  Marrowfen QUARNELL   " + kindName + "   " + race.track + "  R" +
                     std::to_string(race.number)));
    add(text, "");
    appendRaceBox(text, race);
}

}  // namespace

void appendPerformanceReport(std::string& text, const SampleRace& race) {
    appendRaceReportHeading(text, race, 'E', FormFeed);
    add(text, "");
    for (std::size_t h = 0; h < race.horses.size(); ++h) {
        // Ten horses give pages of 4, 4 and 2. The continuation line has the form feed but no "@"
        // tag.
        if (h > 0 && h % HorsesPerPage == 0) {
            add(text, FormFeed + raceTitle(race, "E-Report") + "  continued");
            add(text, "");
        }
        appendBlock(text, race, race.horses[h], -1);
        add(text, "");
    }
}

void appendSummaryReport(std::string& text, const SampleRace& race) {
    appendRaceReportHeading(text, race, 'B', ReportMark);
    std::vector<const SampleHorse*> order;
    for (const SampleHorse& horse : race.horses) order.push_back(&horse);
    // The table is written before the sort below, so it lists the horses in race order, while the
    // blocks follow in order of oddsA.
    appendOddsTable(text, race, order);
    add(text, "");
    std::stable_sort(order.begin(), order.end(),
                     [](const SampleHorse* a, const SampleHorse* b) { return a->oddsA < b->oddsA; });
    // A race with fewer than three horses gets a block for each of them.
    for (std::size_t h = 0; h < order.size() && h < 3; ++h) {
        appendBlock(text, race, *order[h], 3);
        add(text, "");
    }
}

}  // namespace quarnell::sample
