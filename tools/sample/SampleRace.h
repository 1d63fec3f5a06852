#pragma once
// The invented racing day behind a sample text: races of a track with their
// fields, and each horse's earlier races (newest first). Only numbers and
// names; SampleReports turns them into report lines.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/SampleRandom.h"

namespace quarnell::sample {

struct PastRace {
    int day = 0;            // race day number of that race
    std::string track;      // 3-character track code
    int trackSpeed = 0;     // relative track speed, figure points
    std::string condition;  // "ft", "gd", "sy", "my", "sl", "fm", "yl", "sf"
    int distance = 60;      // tenths of a furlong, 50 to 95
    bool turf = false;
    int early = 0, middle = 0, late = 0;  // pace ratings
    int figure = 0;                       // final speed figure
    int beaten = 0, notBeaten = 0;
    int strength[3] = {0, 0, 0};  // race-strength triplet
    int daysBefore = 0;           // days since the horse's race before this one (0: first start)
    std::string trip;             // the chart caller's note, jockey and weight
    double odds = 0;              // the horse's final odds to one in that race
};

struct SampleHorse {
    int number = 1;
    std::string name;  // at most 18 characters
    int age = 3;
    char sex = 'c';
    std::string trainer;
    std::string formerTrainer;    // empty when the stable did not change
    int daysSince = 0;            // days since the newest past race
    std::vector<PastRace> races;  // newest first; may be empty (first start)
    double oddsA = 0, oddsX = 0;  // odds to one of the two rating lines
    std::string morningLine;      // "5-2"
};

struct SampleRace {
    int day = 0;          // race day number
    int trackNumber = 1;  // the track's number in the day, 1 to 99
    std::string track;
    int number = 1;     // race number, 1 to 99
    int distance = 60;  // tenths of a furlong
    bool turf = false;
    std::string kind;  // "claiming 25000" ...
    int postTime = 0;  // minutes after midnight
    int par = 80;      // the usual winning figure of such a race
    std::vector<SampleHorse> horses;
};

// A race of the day raceDay with its field. maxPastRaces sets how long the
// horses' histories get (the E reports' size).
SampleRace makeRace(SampleRandom& random, int raceDay, int trackNumber, const std::string& track, int number,
                    int postTime, int maxPastRaces);

// "Wed 28-Nov-1973" for day 0; "12Oct25" as the short form of a past race.
std::string dayText(int day);
std::string shortDayText(int day);

}  // namespace quarnell::sample
