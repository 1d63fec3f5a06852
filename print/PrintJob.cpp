#include "print/PrintJob.h"

#include "io/TextFile.h"

namespace quarnell {

namespace {
constexpr std::size_t kMinStampPosition = 17;  // counted from 1
constexpr std::string_view kIdMark = "ID: ";
constexpr std::size_t kKeptAfterMark = 4;

void twoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + (value / 10) % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}
}  // namespace

Stamp makeStamp(const std::tm& localTime, const std::string& printCountText) {
    Stamp stamp;
    // tm_wday counts from Sunday = 0; the stamp counts from Monday = 1 to Sunday = 7.
    const int weekday = localTime.tm_wday == 0 ? 7 : localTime.tm_wday;
    stamp.weekday = static_cast<char>('0' + weekday);
    twoDigits(stamp.time, localTime.tm_hour);
    stamp.time.push_back(':');
    twoDigits(stamp.time, localTime.tm_min);
    stamp.time.push_back(':');
    twoDigits(stamp.time, localTime.tm_sec);
    stamp.number = printCountText;
    return stamp;
}

std::string stampLine(const std::string& line, const Stamp& stamp) {
    const std::size_t at = line.find(kIdMark);
    if (at == std::string::npos || at + 1 < kMinStampPosition) return line;
    std::string out = line.substr(0, at + kIdMark.size() + kKeptAfterMark);
    out += "    ";
    out.push_back(stamp.weekday);
    out += ' ';
    out += stamp.time;
    out += "  ";
    out += stamp.number;
    return out;
}

std::uint16_t nextPrintCount(std::uint16_t count) {
    return count >= 9999 ? 0 : static_cast<std::uint16_t>(count + 1);
}

void writePrintFile(const std::string& prnPath, const std::string& baseFolder,
                    const std::vector<ListEntry>& entries, const Stamp& stamp) {
    LineWriter writer(prnPath);
    std::string line;
    for (const ListEntry& entry : entries) {
        if (!entry.checked || entry.text.empty()) continue;
        const std::string reportPath = baseFolder + entry.text;
        if (!fileExists(reportPath)) continue;
        LineReader reader(reportPath);
        while (reader.next(line)) writer.writeLine(stampLine(line, stamp));
    }
    writer.close();
}

void writeViewPrintFile(const std::string& prnPath, const std::string& viewPath) {
    LineWriter writer(prnPath);
    if (!viewPath.empty() && fileExists(viewPath)) {
        LineReader reader(viewPath);
        std::string line;
        while (reader.next(line)) writer.writeLine(line);
    }
    writer.close();
}

}  // namespace quarnell
