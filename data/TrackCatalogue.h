#pragma once
// The built-in track catalogue: 25 track groups "A" to "Y" and their track
// codes, and the selection of a report by its track.
#include <array>
#include <string>

namespace quarnell {

// 32 rows; rows 1 to 25 (indexes 0 to 24) are "(" letter ") " and the group's
// track codes, padded with spaces to 24 characters; the rest are empty.
extern const std::array<std::string, 32> TrackCatalogue;

// True when the tag's track code (characters 4 to 6) occurs in a catalogue row
// whose group letter occurs in trackLetters.
bool trackSelected(const std::string& tag, const std::string& trackLetters);

}  // namespace quarnell
