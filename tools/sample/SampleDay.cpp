/*
 * Makes a day's report text from a seed and packs it into the block format of a day file.
 * planDay() first shares the requested number of reports among tracks, then makeSampleText() makes
 * the races of each track and appends its reports from them. encodeDayFile() pads that text,
 * encodes it and puts a header block in front, while expectedDecodedText() pads the same text but
 * fills in the identification, giving what a decoder should return. One random generator serves
 * the whole text, so the order of the draws is part of the result for a seed.
 */
#include "tools/sample/SampleDay.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "io/TextFile.h"
#include "tools/sample/SampleRace.h"
#include "tools/sample/SampleReports.h"

namespace quarnell {
namespace {

using sample::SampleRace;
using sample::SampleRandom;

// The track codes of the publisher's catalogue, one row per track group.
const std::vector<std::vector<std::string>> TrackGroups = {{"Tam"},
                                                           {"GGx", "Fer", "SRx", "Sac", "Fno"},
                                                           {"SAx", "Dmr", "LRC", "LAx"},
                                                           {"Del"},
                                                           {"Cby", "EmD"},
                                                           {"GPx", "GPW", "OTC"},
                                                           {"WOx"},
                                                           {"Ind"},
                                                           {"APx", "Haw", "FAN"},
                                                           {"Mth", "Med"},
                                                           {"CDx", "Kee", "TPx", "ElP", "KDx"},
                                                           {"FGx", "LaD"},
                                                           {"Pim", "Lrl", "Tim", "Cnl"},
                                                           {"Pen"},
                                                           {"MVR", "Tdn", "BtP", "PrM"},
                                                           {"Prx"},
                                                           {"PID", "FEx"},
                                                           {"OPx", "RPx", "WRD", "FMT"},
                                                           {"Sun", "TuP", "Zia", "Ril", "SrP"},
                                                           {"LSx", "Hou", "Ret"},
                                                           {"DeD", "EvD"},
                                                           {"CTx"},
                                                           {"Mnr"},
                                                           {"FLx"},
                                                           {"Bel", "Aqu", "Sar"}};

constexpr int MaxTracks = 30;     // one A and one X report per track
constexpr int MaxReports = 5000;  // two-digit race numbers at 30 tracks
constexpr int MaxPastRaces = 40;

// Tracks from as many groups as possible: the groups in a seeded order, their
// first codes first, then their second codes, and so on.
std::vector<std::string> chooseTracks(SampleRandom& random, int count) {
    std::vector<std::size_t> groups(TrackGroups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) groups[i] = i;
    // Shuffles from the end down with the seeded generator, so the same seed gives the same group
    // order.
    for (std::size_t i = groups.size() - 1; i > 0; --i) {
        std::swap(groups[i], groups[static_cast<std::size_t>(random.between(0, static_cast<int>(i)))]);
    }
    std::vector<std::string> tracks;
    // Round 0 takes the first codes, round 1 the second, so 30 tracks are 25 first codes and 5
    // second ones. The count must not exceed the 62 codes in the table, or this loop would not
    // end; MaxTracks keeps it below.
    for (std::size_t round = 0; static_cast<int>(tracks.size()) < count; ++round) {
        for (std::size_t g : groups) {
            if (round < TrackGroups[g].size() && static_cast<int>(tracks.size()) < count) {
                tracks.push_back(TrackGroups[g][round]);
            }
        }
    }
    return tracks;
}

struct TrackPlan {
    std::string track;
    int performanceReports = 0;  // E reports, races 1 to n
    int summaryReports = 0;      // B reports, races 1 to n
    bool partner = true;         // has its X report
};

// Every track gets its A and X report; the other reports alternate E and B
// over the tracks, so that a day of n reports has n reports exactly.
std::vector<TrackPlan> planDay(SampleRandom& random, int reports) {
    // About one track for eight reports, rounded up: 40 reports give 5 tracks, and from 233 on it
    // stays at 30.
    const int trackCount = std::clamp(std::min((reports + 7) / 8, reports / 4), 1, MaxTracks);
    std::vector<TrackPlan> plan;
    for (const std::string& track : chooseTracks(random, trackCount)) plan.push_back({track});
    int rest = reports - trackCount;
    // Just a day of a single report comes here: its one track has used it up for the A report, so
    // the X report is dropped.
    if (rest < trackCount) {
        for (int t = rest; t < trackCount; ++t) plan[static_cast<std::size_t>(t)].partner = false;
        rest = 0;
    } else {
        rest -= trackCount;
    }
    // Each pair of steps gives one track an E and a B report. For 40 reports at 5 tracks, 30 are
    // left after the A and X reports, which makes 3 of each kind per track; an odd last one
    // becomes an E report.
    for (int i = 0; i < rest; ++i) {
        TrackPlan& track = plan[static_cast<std::size_t>((i / 2) % trackCount)];
        (i % 2 == 0 ? track.performanceReports : track.summaryReports) += 1;
    }
    return plan;
}

void appendHeading(std::string& text, const SampleDayOptions& options, std::size_t tracks) {
    text += "Marrowfen QUARNELL  daily report file\r\n";
    text += "Race day " + sample::dayText(options.raceDay) + "\r\n";
    text += std::to_string(options.reports) + " reports at " + std::to_string(tracks) + " tracks\r\n";
    text += "\r\n";
}

// Swaps the two halves of the byte and inverts the result: 0x41 becomes 0x14 and then 0xEB. The
// mask drops the bits that the shift moves above the byte.
std::uint8_t encodeByte(std::uint8_t b) {
    return static_cast<std::uint8_t>(255 - (((b << 4) | (b >> 4)) & 0xFF));
}

// The end mark 0x1A is always added, before the filling. With blocks of 4096 bytes, a text of 4095
// bytes fills one block exactly, while one of 4096 needs a second.
std::string paddedToBlocks(const std::string& text) {
    std::string padded = text;
    padded += '\x1A';
    const std::size_t rest = padded.size() % SampleBlockSize;
    if (rest != 0) padded.append(SampleBlockSize - rest, ' ');
    return padded;
}

}  // namespace

std::string makeSampleText(const SampleDayOptions& options) {
    if (options.reports < 1 || options.reports > MaxReports) {
        throw std::invalid_argument("sample day: reports must be 1 to " + std::to_string(MaxReports));
    }
    SampleRandom random(options.seed);
    const std::vector<TrackPlan> plan = planDay(random, options.reports);
    std::string text;
    // Just an estimate to save reallocations; the text may turn out longer or shorter.
    text.reserve(static_cast<std::size_t>(options.reports) * 24000);
    appendHeading(text, options, plan.size());
    for (std::size_t t = 0; t < plan.size(); ++t) {
        const TrackPlan& track = plan[t];
        // A track without E or B reports still needs one race, because its A report is built from
        // the list.
        const int raceCount = std::max({1, track.performanceReports, track.summaryReports});
        // Post times count in minutes from midnight, so 12 * 60 is noon; step is the gap between
        // two races.
        int post = 12 * 60 + random.between(0, 12) * 10;
        const int step = random.between(25, 35);
        std::vector<SampleRace> races;
        for (int r = 1; r <= raceCount; ++r, post += step) {
            races.push_back(sample::makeRace(random, options.raceDay, static_cast<int>(t) + 1, track.track, r,
                                             post, MaxPastRaces));
        }
        // All reports of a track draw on the same race objects, so their facts agree. Race numbers
        // start at 1 but the list at 0, so race 1 is races[0].
        sample::appendTrackReport(text, 'A', races);
        if (track.partner) sample::appendTrackReport(text, 'X', races);
        for (int r = 0; r < track.performanceReports; ++r) {
            sample::appendPerformanceReport(text, races[static_cast<std::size_t>(r)]);
        }
        for (int r = 0; r < track.summaryReports; ++r) {
            sample::appendSummaryReport(text, races[static_cast<std::size_t>(r)]);
        }
    }
    return text;
}

std::string encodeDayFile(const std::string& text, std::uint16_t raceDay) {
    const std::string padded = paddedToBlocks(text);
    const std::size_t blocks = padded.size() / SampleBlockSize;
    // The header has two bytes for the block count, so a larger number could not be stored.
    if (blocks > 0xFFFF) throw std::length_error("sample day: the text needs more than 65535 blocks");
    // The header block stays unencoded and is not in the count it holds. Both numbers are stored
    // low byte first: race day 19000, 0x4A38, becomes 38 4A.
    std::string file(SampleBlockSize, '\0');
    file[0] = static_cast<char>(blocks & 0xFF);
    file[1] = static_cast<char>(blocks >> 8);
    file[2] = static_cast<char>(raceDay & 0xFF);
    file[3] = static_cast<char>(raceDay >> 8);
    file.reserve(file.size() + padded.size());
    for (char c : padded) {
        file += static_cast<char>(encodeByte(static_cast<std::uint8_t>(c)));
    }
    return file;
}

void writeSampleDayFile(const std::string& path, const SampleDayOptions& options) {
    writeAllBytesSafely(path, encodeDayFile(makeSampleText(options), options.raceDay));
}

// Replaces each marker and the three characters after it, so the length does not change. A short
// identification is filled up with zeros, "7" giving "7000", and characters beyond the fourth are
// ignored. The end mark and the padding stay in the result.
std::string expectedDecodedText(const std::string& text, const std::string& installationId) {
    std::string decoded = paddedToBlocks(text);
    int position = 0;  // 0: no run; 1 to 4: the identification character to write next
    for (char& c : decoded) {
        // A marker inside a run starts the identification again from its first character.
        if (c == SampleIdMarker) position = 1;
        if (position > 0) {
            const auto index = static_cast<std::size_t>(position - 1);
            c = index < installationId.size() ? installationId[index] : '0';
            position = position == 4 ? 0 : position + 1;
        }
    }
    return decoded;
}

}  // namespace quarnell
