// The settings reader and writer. Input: the bytes of "Exec/Quarnell.OPT".
//
// Checked: read -> write -> read keeps every field (TrackLetters gains its
// one "G" per read, as every start does, until it holds 31 characters); the
// written file is exactly the four lines; no text field exceeds 31
// characters; line 4 yields values 0 to 15; the hex helpers agree.
#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"

#include <string>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

void checkLimits(const Settings& s) {
    for (const std::string* text : {&s.reservedSetting, &s.reportKinds, &s.trackLetters, &s.packedOptions})
        check(text->size() <= 31, "a settings text holds at most 31 characters", *text);
    check(s.printFlags < 16 && s.maxPerfLines < 16, "line 4 yields digits 0 to 15");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("Quarnell.OPT", bytes);
    const std::string path = folder / "Quarnell.OPT";

    Settings first;
    readSettings(path, first);
    checkLimits(first);
    writeSettings(path, first);
    const std::string written = folder.read("Quarnell.OPT");
    check(written == first.reservedSetting + "\r\n" + first.reportKinds + "\r\n" + first.trackLetters +
                         "\r\n" + first.packedOptions + "\r\n",
          "the settings file is the four lines");
    check(first.packedOptions == formatHex(first.printFlags, 1) + formatHex(first.maxPerfLines, 1),
          "line 4 is the two digits");

    Settings second;
    readSettings(path, second);
    checkLimits(second);
    std::string grown = first.trackLetters;
    if (grown.size() < 31) grown += 'G';
    check(second.reservedSetting == first.reservedSetting && second.reportKinds == first.reportKinds &&
              second.trackLetters == grown && second.packedOptions == first.packedOptions &&
              second.printFlags == first.printFlags && second.maxPerfLines == first.maxPerfLines,
          "read -> write -> read keeps every setting");

    // The hex helpers: parse(format(v)) keeps the digits the width holds.
    const unsigned value = size >= 4 ? static_cast<unsigned>(data[0] | data[1] << 8 | data[2] << 16) : 0;
    for (int width = 1; width <= 6; ++width)
        check(parseHex(formatHex(value, width)) == (value & ((1u << (4 * width)) - 1)),
              "parseHex(formatHex(v, width)) keeps the rightmost digits");
    check(parseHex(std::string(bytes.substr(0, 8))) == parseHex(std::string(bytes.substr(0, 8)) + "xyz"),
          "parseHex skips what is not a hex digit");
    return 0;
}
