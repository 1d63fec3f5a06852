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
    std::uint16_t blockCount = 0;  // N, the number of data blocks
    std::uint16_t raceDay = 0;     // D, days after 28 November 1973
};

// The header of the day file at datPath (its first block). Throws FileError,
// naming the file when it is shorter than one block.
DayFileHeader readDayFileHeader(const std::string& datPath);

// What a decoding did: the header, and how many of its blockCount data blocks
// the file held and were decoded.
struct DecodedDay : DayFileHeader {
    std::uint16_t blocksDecoded = 0;
    bool cutShort() const { return blocksDecoded < blockCount; }
};

// Receives each piece of the decoded text, in order, right after it is
// written to the day text.
using DecodedText = std::function<void(std::string_view text)>;

// Decodes the day file at datPath into txtPath (written beside it as
// "<txtPath>.part" and renamed over it when complete, as durability says);
// each piece of the text also goes to `decoded`, when given. The day file is
// only read (a read-only day file decodes). installationId: its first four
// characters replace each marker run, missing characters read "0". A file that
// holds fewer whole blocks than its header promises (a cut download) gives the
// decoding of the blocks it holds, and cutShort() in the result.
// Throws FileError; a file shorter than one block gives a message naming it and
// writes nothing.
DecodedDay decodeDayFile(const std::string& datPath, const std::string& txtPath,
                         const std::string& installationId, const DecodedText& decoded = {},
                         Durability durability = Durability::Durable);

// The message that tells the user a day file is cut short (which file, how many
// of how many blocks).
std::string cutShortMessage(const std::string& datPath, const DecodedDay& day);

// The day file in dataFolder (ending with "/") named Quarnell.DAT in any letter
// case, as dataFolder + its name; "" when there is none (or no such folder).
// When several names match, "Quarnell.DAT" itself is preferred, else the first
// in byte order.
std::string findDayFile(const std::string& dataFolder);

}  // namespace quarnell
