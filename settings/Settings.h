#pragma once
// The settings file "Exec/Quarnell.OPT": four text lines, CR LF each.
//   1 ReservedSetting   2 ReportKinds   3 TrackLetters
//   4 two hex digits: PrintFlags mod 16, MaxPerfLines mod 16
#include <cstdint>
#include <string>

namespace quarnell {

// What PrintFlags packs: bits 0-2 the print mode (0-7), bit 3 legal paper,
// bit 4 duplex printing. The other bits are not used.
struct PrintState {
    int mode = 2;
    bool legal = false;
    bool duplex = false;
};
PrintState unpackPrintFlags(std::uint16_t flags);
std::uint16_t packPrintFlags(const PrintState& print);  // every other bit clear

struct Settings {
    std::string reservedSetting = "0000";                      // at most 31 characters
    std::string reportKinds = "AXE";                           // at most 31
    std::string trackLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // at most 31
    std::string packedOptions = "27";                          // line 4 as last read or written
    std::uint16_t printFlags = 2;                              // a PrintState packed (packPrintFlags)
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
