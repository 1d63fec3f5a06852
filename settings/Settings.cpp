/*
 * Converts the print options to and from a bit field, and the settings to and from four text
 * lines. Reading and writing take the lines in the same order, and both cut texts to the same
 * length. The fourth line goes through the hex helpers, one digit per number, and is built anew
 * from the numbers at every write.
 */
#include "settings/Settings.h"

#include "io/TextFile.h"

namespace quarnell {

namespace {
constexpr std::uint16_t kModeBits = 0x07;
constexpr std::uint16_t kLegalBit = 0x08;
constexpr std::uint16_t kDuplexBit = 0x10;
}  // namespace

PrintState unpackPrintFlags(std::uint16_t flags) {
    return {flags & kModeBits, (flags & kLegalBit) != 0, (flags & kDuplexBit) != 0};
}

// A mode above 7 loses its higher bits, so it cannot spill into the flags: mode 2 with legal paper
// gives 2 + 8 = 10, and mode 9 is packed as 1.
std::uint16_t packPrintFlags(const PrintState& print) {
    auto flags = static_cast<std::uint16_t>(print.mode & kModeBits);
    if (print.legal) flags = static_cast<std::uint16_t>(flags | kLegalBit);
    if (print.duplex) flags = static_cast<std::uint16_t>(flags | kDuplexBit);
    return flags;
}

namespace {
constexpr std::size_t kMaxText = 31;

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string cut(const std::string& text) {
    return text.substr(0, kMaxText);
}

// One character of line 4 as a value 0-15; a missing character gives the
// position's default digit, a non-hex character gives 0.
std::uint16_t packedDigit(const std::string& line, std::size_t pos, std::uint16_t missing) {
    if (pos >= line.size()) return missing;
    return static_cast<std::uint16_t>(parseHex(line.substr(pos, 1)));
}
}  // namespace

std::string formatHex(unsigned value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (width <= 0) return {};
    std::string text(static_cast<std::size_t>(width), '0');
    // Digits are filled from the right until the value or the width runs out, so 0x1A gives "1A"
    // at width 2, "A" at width 1 and "001A" at width 4.
    for (std::size_t i = text.size(); i-- > 0 && value != 0; value >>= 4) text[i] = kDigits[value & 15u];
    return text;
}

unsigned parseHex(const std::string& text) {
    unsigned value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        // A skipped character does not shift the value: "1G2" gives 0x12.
        if (digit >= 0) value = value * 16u + static_cast<unsigned>(digit);
    }
    return value;
}

void readSettings(const std::string& path, Settings& settings) {
    if (!fileExists(path)) return;
    LineReader reader(path);
    // The order here is the order of the lines in the file.
    std::string* const targets[] = {&settings.reservedSetting, &settings.reportKinds, &settings.trackLetters,
                                    &settings.packedOptions};
    std::string line;
    bool packedRead = false;
    for (std::string* target : targets) {
        if (!reader.next(line)) break;
        *target = cut(line);
        // True only once the fourth line has been read. A shorter file leaves it false, so the
        // numbers the caller passed in stay instead of being overwritten from the old
        // packedOptions.
        packedRead = target == &settings.packedOptions;
    }
    if (packedRead) {
        // An empty fourth line gives 2 and 7, and "A" gives 10 and 7.
        settings.printFlags = packedDigit(settings.packedOptions, 0, 2);
        settings.maxPerfLines = packedDigit(settings.packedOptions, 1, 7);
    }
    if (settings.trackLetters.size() < kMaxText) settings.trackLetters += 'G';
}

void writeSettings(const std::string& path, Settings& settings) {
    // Flags 2 and 7 lines give "27". The modulo keeps each number to the one digit the reader
    // looks at.
    settings.packedOptions =
        formatHex(settings.printFlags % 16u, 1) + formatHex(settings.maxPerfLines % 16u, 1);
    SafeFileWriter writer(path);
    writer.writeLine(cut(settings.reservedSetting));
    writer.writeLine(cut(settings.reportKinds));
    writer.writeLine(cut(settings.trackLetters));
    writer.writeLine(settings.packedOptions);
    writer.commit();
}

}  // namespace quarnell
