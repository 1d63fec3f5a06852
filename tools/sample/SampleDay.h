#pragma once
// Sample day files: a generator of realistic day texts and their encoding into
// the publisher's day file format, for the tests, the demo profile and the
// benchmarks.
//
// The day text holds a few heading lines, then one report after another, each
// beginning with a tagged marker line (a form feed or the byte 2, then "@" and
// the tag). Tags are the kind letter, the track's two-digit number in the day,
// the track code and, for the race reports E and B, the race number:
// "A01Tam", "X01Tam", "E01Tam05", "B01Tam05". For each track there is one A
// report and its X partner; the E reports (the performance blocks of every
// horse of a race) make up most of the bytes; the B reports are one-race
// summaries. Every report has one identification line holding "ID: " at
// position 48, followed by the marker byte 0x01 and three placeholders: the
// encoder turns 0x01 into the encoded marker 0xEF, which the program's decoder
// replaces, with the three bytes after it, by the first four characters of the
// installation's identification.
//
// Everything is code page 437 text with CR LF line ends and lines of at most
// 80 characters. The same options always give the same bytes.
#include <cstdint>
#include <string>

namespace quarnell {

struct SampleDayOptions {
    int reports = 40;               // number of tagged reports (at least 4 for all four kinds)
    std::uint16_t raceDay = 19000;  // days after Wed 28-Nov-1973
    unsigned seed = 1;              // same seed, same day
};

// The byte in a sample text that the encoder turns into the decoder's marker.
inline constexpr char SampleIdMarker = '\x01';
// Bytes of a day file block, the header block included.
inline constexpr std::size_t SampleBlockSize = 4096;

// The day text (CR LF lines), before encoding: the identification spots hold
// SampleIdMarker and three placeholder characters.
std::string makeSampleText(const SampleDayOptions& options);

// The day file of a text: the header block (N, the number of data blocks, and
// the race day, both 16-bit little-endian; the rest zero), then the text padded
// with one Ctrl-Z and spaces to whole 4096-byte blocks, every byte encoded.
// The text must fit 65535 blocks.
std::string encodeDayFile(const std::string& text, std::uint16_t raceDay);

// makeSampleText + encodeDayFile written to path (beside it, then renamed over
// it). Throws FileError.
void writeSampleDayFile(const std::string& path, const SampleDayOptions& options);

// What the program's decoder makes of encodeDayFile(text, ...): every
// identification spot (SampleIdMarker and the three bytes after it) replaced by
// the first four characters of installationId ("0" for missing ones), then the
// Ctrl-Z and the padding up to whole blocks.
std::string expectedDecodedText(const std::string& text, const std::string& installationId);

}  // namespace quarnell
