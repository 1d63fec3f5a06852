#pragma once
// The settings file "Exec/Quarnell.OPT": four text lines, CR LF each.
//   1 ReservedSetting   2 ReportKinds   3 TrackLetters
//   4 two hex digits: PrintFlags mod 16, MaxPerfLines mod 16
#include <cstdint>
#include <string>

namespace quarnell {

struct Settings {
    std::string reservedSetting = "0000";                      // at most 31 characters
    std::string reportKinds = "AXE";                           // at most 31
    std::string trackLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // at most 31
    std::string packedOptions = "27";                          // line 4 as last read or written
    std::uint16_t printFlags = 2;  // bits 0-2 print mode, bit 3 legal, bit 4 duplex
    std::uint16_t maxPerfLines = 7;
};

// Reads the file at path into settings (only what the file holds; the rest keeps
// its value), then appends "G" to trackLetters unless it holds 31 characters.
// Does nothing when the file does not exist. Throws FileError.
void readSettings(const std::string& path, Settings& settings);

// Writes the four lines (updating packedOptions) beside the file and renames
// it over it. Throws FileError.
void writeSettings(const std::string& path, Settings& settings);

// Hex helpers of line 4: upper-case digits, width-limited (rightmost digits
// kept); parse skips non-hex characters, empty gives 0.
std::string formatHex(unsigned value, int width);
unsigned parseHex(const std::string& text);

}  // namespace quarnell
