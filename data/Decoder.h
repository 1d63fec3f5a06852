#pragma once
// The day file "Data/Quarnell.DAT": a header block and N encoded blocks of
// 4096 bytes each. Decoding turns it into the day text "Quarnell.TXT" (exactly
// N blocks of 4096 bytes), one block at a time, and puts the first four
// characters of the installation's identification into every marked place.
#include "io/TextFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quarnell {

constexpr std::size_t DayFileBlockSize = 4096;

// Swaps the two 4-bit halves and inverts all bits; its own inverse, so the same
// function encodes text ("A" 41 hex <-> EB hex).
std::uint8_t transformByte(std::uint8_t b);

// The date `day` days after Wednesday 28 November 1973, as "Wed 28-Nov-1973".
std::string raceDateText(std::uint16_t day);

struct DayFileHeader {
    std::uint16_t blockCount = 0;  // N, the number of data blocks the header counts
    std::uint16_t raceDay = 0;     // D, days after 28 November 1973
    bool holdsBlocks = false;      // at least one whole data block follows the header
    // Blocks are counted but none is there: nothing is decoded.
    bool headerOnly() const { return !holdsBlocks && blockCount > 0; }
};

// The header of the day file at datPath (its first block), and whether a data
// block follows it. Throws FileError, naming the file when it is shorter than
// one block.
DayFileHeader readDayFileHeader(const std::string& datPath);

// What a decoding did: the header, and how many blocks the file held and were
// decoded.
struct DecodedDay : DayFileHeader {
    std::size_t blocksDecoded = 0;
    bool cutShort() const { return blocksDecoded < blockCount; }
    bool agrees() const { return blocksDecoded == blockCount; }
};

// Receives each piece of the decoded text, in order, right after it is
// written to the day text.
using DecodedText = std::function<void(std::string_view text)>;

// Decodes the day file at datPath into txtPath (written beside it as
// "<txtPath>.part" and renamed over it when complete, as durability says);
// each piece of the text also goes to `decoded`, when given. The day file is
// only read (a read-only day file decodes). installationId: its first four
// characters replace each marker run, missing characters read "0". Every whole
// block the file holds is decoded, also when the header counts fewer or more
// (a cut download); a file that holds only its header while it counts blocks
// (headerOnly) writes nothing, so the day text of before stays.
// Throws FileError; a file shorter than one block gives a message naming it and
// writes nothing, and so does anything but a regular file at datPath.
DecodedDay decodeDayFile(const std::string& datPath, const std::string& txtPath,
                         const std::string& installationId, const DecodedText& decoded = {},
                         Durability durability = Durability::Durable);

// What the user must be told of a day file whose header disagrees with its
// length (which file, the blocks counted and held, what was done); "" when
// they agree.
std::string dayFileMessage(const std::string& datPath, const DecodedDay& day);

// The day file in dataFolder (ending with "/") named Quarnell.DAT in any letter
// case, as dataFolder + its name, whatever stands there (the caller says what
// it is when it is no file); "" when there is none (or no such folder). When
// several names match, a regular file is preferred, then "Quarnell.DAT"
// itself, then the first in byte order.
std::string findDayFile(const std::string& dataFolder);

}  // namespace quarnell
