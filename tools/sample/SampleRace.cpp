/*
 * Invents a race with its field and turns race day numbers into calendar text. makeRace draws the
 * race, then for each horse an ability near the race's par and, through pastRaces, a history
 * scattered around that ability. Odds come last, because setOdds weighs each horse against the
 * whole field and the morning line is read from the result. The draws share one generator passed
 * by reference, so adding, dropping or moving one changes what later draws give for the same seed.
 * The two date functions both rest on civilDate.
 */
#include "tools/sample/SampleRace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarnell::sample {
namespace {

// The longest name these two lists can form has 9 + 1 + 7 = 17 characters. Longer words must keep
// it within 18, where the odds table cuts names.
const std::vector<std::string> FirstWords = {
    "Copper", "Harbour",   "Silver", "Quiet", "Northern", "Velvet", "Lucky",  "Midnight", "Golden", "River",
    "Iron",   "Stormy",    "Gentle", "Royal", "Wild",     "Amber",  "Frosty", "Crimson",  "Hidden", "Dusty",
    "Brave",  "Sunny",     "Misty",  "Rapid", "Bold",     "Lonely", "Clever", "Proud",    "Winter", "Summer",
    "Hasty",  "Sparkling", "Rusty",  "Merry", "Distant",  "Noble",  "Jolly",  "Shady"};
const std::vector<std::string> SecondWords = {
    "Lantern", "Signal",  "Arrow",   "Meadow", "Comet",  "Harvest", "Ranger",  "Echo",    "Falcon",
    "Voyage",  "Whistle", "Legend",  "Dancer", "Bandit", "Promise", "Thunder", "Orchard", "Lark",
    "Sailor",  "Rascal",  "Secret",  "Treaty", "Marble", "Mirage",  "Anthem",  "Breeze",  "Spirit",
    "Tempest", "Crown",   "Drummer", "Rocket", "Willow", "Cascade", "Compass", "Hunter",  "Fable"};
const std::vector<std::string> Trainers = {"M.Hollin",   "D.Arbel",   "P.Quill",    "R.Fenwick", "S.Marsh",
                                           "T.Brackley", "L.Oakes",   "J.Pennet",   "K.Lane",    "A.Thorne",
                                           "B.Wexley",   "C.Dunmore", "E.Ashgrove", "F.Kettle",  "G.Harrow",
                                           "H.Pryce",    "N.Colby",   "O.Ravel",    "V.Sutter",  "W.Tamsin"};
const std::vector<std::string> RaceKinds = {
    "maiden special wt", "maiden claiming 20000",  "claiming 12500",  "claiming 25000",
    "claiming 40000",    "allowance 48000",        "allowance 62000", "starter allowance",
    "stakes 100000",     "optional claiming 80000"};
const std::vector<std::string> NearbyTracks = {"Kee", "CDx", "Bel", "Aqu", "Sar", "GPx", "Tam",
                                               "SAx", "Dmr", "Pim", "Lrl", "Mth", "Del", "WOx"};
// Repeated values act as weights, so 60, 70 and 85 count double. The list is Sprints and Routes
// joined, parted at 80.
const std::vector<int> Distances = {50, 55, 60, 60, 65, 70, 70, 80, 83, 85, 85, 90, 95};
const std::vector<int> Sprints = {50, 55, 60, 60, 65, 70, 70};
const std::vector<int> Routes = {80, 83, 85, 85, 90, 95};
const std::vector<std::string> Jockeys = {"K.Ray",  "L.Moss", "T.Vance", "A.Corbet", "J.Alder", "R.Penn",
                                          "S.Wren", "D.Kell", "M.Orr",   "E.Strand", "P.Holt",  "C.Lyle"};
// Notes are cut at 41 characters, where the jockey's name begins.
const std::vector<std::string> Trips = {"broke well, set the pace, held on gamely",
                                        "stalked 3 wide, bid 1/4, drew clear",
                                        "off slowly, rallied wide, up for 3rd",
                                        "bumped start, checked 1/2, no rally",
                                        "rated inside, angled out, closed well",
                                        "pressed pace, gave way in the lane",
                                        "saved ground, lacked room late",
                                        "chased 4 wide, flattened out",
                                        "dueled for the lead, weakened late",
                                        "trailed early, passed tired rivals",
                                        "steadied 3/8, found best stride late",
                                        "hustled early, no response",
                                        "circled field, just missed",
                                        "inside trip, kept on one pace",
                                        "stumbled start, showed little",
                                        "drifted out, driving finish"};
// Repeats are weights here too: age 4 holds five of the twenty entries, ages 2 and 8 one each.
const std::vector<int> AgeWeights = {2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7, 8};

int clampRating(int value) {
    // Keeps ratings at two digits, the width the report columns give them.
    return std::clamp(value, 20, 99);
}

// c colt, f filly (up to four years), h horse, m mare (older), g gelding, r ridgling.
char sexMark(SampleRandom& random, int age) {
    // Each test covers what the one before left over, so the number of draws differs from horse to
    // horse.
    if (random.chance(45)) return age <= 4 ? 'f' : 'm';
    if (random.chance(40)) return 'g';
    if (age <= 4) return random.chance(8) ? 'r' : 'c';
    return 'h';
}

std::string conditionFor(SampleRandom& random, bool turf) {
    // Repeated codes make "ft" and "fm" the usual conditions. The wet codes "sy" and "my" occur on
    // dirt alone.
    static const std::vector<std::string> dirt = {"ft", "ft", "ft", "ft", "gd", "sy", "my", "sl"};
    static const std::vector<std::string> grass = {"fm", "fm", "fm", "yl", "sf", "gd"};
    return turf ? random.pick(grass) : random.pick(dirt);
}

// A morning line written the way odds makers do, near the given odds to one.
std::string morningLineFor(double odds) {
    static const std::vector<std::pair<double, const char*>> lines = {
        {0.4, "2-5"},   {0.6, "3-5"},   {0.8, "4-5"},   {1.0, "1-1"},  {1.2, "6-5"},   {1.5, "3-2"},
        {1.8, "9-5"},   {2.0, "2-1"},   {2.5, "5-2"},   {3.0, "3-1"},  {3.5, "7-2"},   {4.0, "4-1"},
        {4.5, "9-2"},   {5.0, "5-1"},   {6.0, "6-1"},   {8.0, "8-1"},  {10.0, "10-1"}, {12.0, "12-1"},
        {15.0, "15-1"}, {20.0, "20-1"}, {30.0, "30-1"}, {50.0, "50-1"}};
    for (const auto& [value, text] : lines) {
        // Takes the first line whose value plus a tenth reaches the odds, so the list must stay in
        // ascending order. Odds of 7.0 pass over "6-1", which reaches to 6.6, and get "8-1", which
        // reaches to 8.8.
        if (odds <= value * 1.1) return text;
    }
    // For odds above 55, which setOdds, with its limit of 50, does not produce.
    return "50-1";
}

std::vector<PastRace> pastRaces(SampleRandom& random, int raceDay, const std::string& track, int ability,
                                int count, int& daysSince) {
    std::vector<PastRace> races;
    const bool route = random.chance(50);
    // Set even when count is 0 and no race follows.
    daysSince = random.chance(12) ? random.between(90, 240) : random.between(9, 60);
    // The loop walks back in time from here: race day 19000 and 20 days since give 18980, and a
    // daysBefore of 30 puts the next older race on 18950.
    int day = raceDay - daysSince;
    for (int i = 0; i < count; ++i) {
        PastRace race;
        race.day = day;
        race.track = random.chance(60) ? track : random.pick(NearbyTracks);
        race.turf = random.chance(25);
        race.condition = conditionFor(random, race.turf);
        // The comparison makes the horse lean to its own kind: when route is true a successful
        // chance picks from Routes, when it is false the same success picks from Sprints.
        race.distance = random.chance(75) == route ? random.pick(Routes) : random.pick(Sprints);
        race.trackSpeed = random.between(-9, 9);
        // One form value feeds all four ratings of a race, so they rise and fall together. Ability
        // drops a point for every two races back: the race at i = 6 starts 3 lower.
        const int form = ability - i / 2 + random.between(-9, 9);
        race.early = clampRating(form + random.between(-8, 8));
        race.middle = clampRating(form + random.between(-8, 8));
        race.late = clampRating(form + random.between(-8, 8));
        race.figure = clampRating(form + random.between(-5, 5));
        const int field = random.between(5, 12);
        // The better the figure, the more horses beaten: figure 80 in a field of 10 gives 30 * 10
        // / 45 = 6 beaten and 3 not beaten. The limits cover figures under 50 and top figures, so
        // that both counts plus the horse itself make up the field.
        race.beaten = std::clamp((race.figure - 50) * field / 45, 0, field - 1);
        race.notBeaten = field - 1 - race.beaten;
        for (int& s : race.strength) s = clampRating(ability + random.between(-10, 10));
        race.trip = random.pick(Trips);
        // Padding fixes the columns: note up to 41 characters, jockey up to 51, then a three-digit
        // weight, 54 in all.
        race.trip.resize(41, ' ');
        race.trip += random.pick(Jockeys);
        race.trip.resize(51, ' ');
        race.trip += std::to_string(random.between(112, 124));
        race.odds = random.between(1, 60) * 0.5;
        race.daysBefore = random.chance(10) ? random.between(45, 200) : random.between(12, 44);
        // Zero marks the horse's first start. It is set after the draw above, so the last race
        // uses up random numbers like the others.
        if (i + 1 == count) race.daysBefore = 0;
        races.push_back(race);
        day -= race.daysBefore;
    }
    return races;
}

// Odds to one of each horse from its rating, as a line whose chances add up
// to a little more than one (the track's take), between 0.5 and 50.
void setOdds(std::vector<SampleHorse>& horses, const std::vector<double>& ratings,
             double SampleHorse::*odds) {
    double total = 0;
    for (double r : ratings) total += std::exp(r / 12.0);
    for (std::size_t i = 0; i < horses.size(); ++i) {
        // Shares grow exponentially: 12 rating points more multiply a horse's share by e. The
        // factor 1.17 lifts the sum of chances above one.
        const double chance = std::exp(ratings[i] / 12.0) / total * 1.17;
        // Ten equal horses get 0.117 each, so 1 / 0.117 - 1 = 7.55, rounded below to 7.5. A strong
        // favourite's chance can exceed 1 and make the odds negative; the lower limit turns that
        // into 0.5.
        const double value = std::clamp(1.0 / chance - 1.0, 0.5, 50.0);
        horses[i].*odds = std::round(value * 2.0) / 2.0;
    }
}

}  // namespace

SampleRace makeRace(SampleRandom& random, int raceDay, int trackNumber, const std::string& track, int number,
                    int postTime, int maxPastRaces) {
    SampleRace race;
    race.day = raceDay;
    race.trackNumber = trackNumber;
    race.track = track;
    race.number = number;
    race.distance = random.pick(Distances);
    // Races of 50 tenths are always on dirt, and for them the chance is not drawn at all.
    race.turf = race.distance >= 55 && random.chance(22);
    race.kind = random.pick(RaceKinds);
    race.postTime = postTime;
    race.par = random.between(68, 92);
    const int field = random.between(7, 14);
    std::vector<double> speed;
    std::vector<double> late;
    for (int n = 1; n <= field; ++n) {
        SampleHorse horse;
        horse.number = n;
        horse.name = random.pick(FirstWords) + " " + random.pick(SecondWords);
        horse.age = random.pick(AgeWeights);
        horse.sex = sexMark(random, horse.age);
        horse.trainer = random.pick(Trainers);
        if (random.chance(15)) horse.formerTrainer = random.pick(Trainers);
        // Drawing the same trainer again means no change, which an empty name stands for.
        if (horse.formerTrainer == horse.trainer) horse.formerTrainer.clear();
        const int ability = race.par + random.between(-14, 10);
        // Older horses may have longer histories: 2 races at age 2, 11 at 3, 20 at 4, capped by
        // maxPastRaces. The inner max keeps the upper limit from falling below the lower one,
        // which std::clamp does not allow.
        const int most = std::clamp(2 + (horse.age - 2) * 9, 1, std::max(1, maxPastRaces));
        // With age 4 and maxPastRaces 12, most is 12 and the horse gets 6 to 12 races, or none as
        // a first starter.
        const int starts = random.chance(6) ? 0 : random.between(std::max(1, most / 2), most);
        horse.races = pastRaces(random, raceDay, track, ability, starts, horse.daysSince);
        // Stands in for a newest race when there is none: a little below the horse's ability.
        double best = ability - 6.0;
        double lastLate = ability - 6.0;
        if (!horse.races.empty()) {
            best = horse.races.front().figure;
            lastLate = horse.races.front().late;
        }
        speed.push_back(best + random.between(-3, 3));
        late.push_back(lastLate + random.between(-3, 3));
        // Moved only after its races have been read. Horses, speed and late grow together, so one
        // index means the same horse in all three.
        race.horses.push_back(std::move(horse));
    }
    setOdds(race.horses, speed, &SampleHorse::oddsA);
    setOdds(race.horses, late, &SampleHorse::oddsX);
    // Needs oddsA, so it must follow the first setOdds call.
    for (SampleHorse& horse : race.horses) horse.morningLine = morningLineFor(horse.oddsA);
    return race;
}

// Day 0 is Wednesday 28 November 1973; the civil date comes from the usual
// count of days since 1 March of the year 0.
static void civilDate(int day, int& year, int& month, int& dayOfMonth) {
    const long z = static_cast<long>(day) + 720895L;  // days since 0000-03-01
    // An era is 400 years or 146097 days. The division truncates toward zero, so z must not be
    // negative; days before day 0 are fine down to -720895.
    const long era = z / 146097;
    const long doe = z - era * 146097;
    // Year of the era, with the leap days taken out. For day 0, z is 720895, era 4, doe 136507 and
    // yoe 373, which leads to 1600 + 373 = 1973.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, which puts the leap day at the end of the year. Day 0 has doy
    // 272, so mp = 1362 / 153 = 8, month 11 and day 272 - 245 + 1 = 28.
    const long mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year and so belong to the next calendar year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

static const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string dayText(int day) {
    static const char* const weekdays[] = {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"};
    int year = 0, month = 0, dayOfMonth = 0;
    civilDate(day, year, month, dayOfMonth);
    // The second modulo keeps the index positive for days before day 0: -1 gives 6, "Tue".
    std::string text = weekdays[((day % 7) + 7) % 7];
    text += ' ';
    text += static_cast<char>('0' + dayOfMonth / 10);
    text += static_cast<char>('0' + dayOfMonth % 10);
    text += '-';
    text += MonthNames[month - 1];
    text += '-';
    text += std::to_string(year);
    return text;
}

std::string shortDayText(int day) {
    int year = 0, month = 0, dayOfMonth = 0;
    civilDate(day, year, month, dayOfMonth);
    // Always seven characters, such as "28Nov73" for day 0; worksLine relies on the first five
    // being day and month.
    std::string text;
    text += static_cast<char>('0' + dayOfMonth / 10);
    text += static_cast<char>('0' + dayOfMonth % 10);
    text += MonthNames[month - 1];
    text += static_cast<char>('0' + (year / 10) % 10);
    text += static_cast<char>('0' + year % 10);
    return text;
}

}  // namespace quarnell::sample
