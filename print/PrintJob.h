#pragma once
// Writing the print file "Quarnell.PRN" of a print job or of the current view.
#include "data/ListEntry.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quarnell {

// The stamp of one job: weekday digit '1' (Monday) to '7' (Sunday), the time
// "HH:MM:SS" (24-hour clock) and the four-digit print number.
struct Stamp {
    char weekday = '1';
    std::string time;
    std::string number;
};

Stamp makeStamp(const std::tm& localTime, const std::string& printCountText);

// A line whose first "ID: " begins at position 17 or later (counting from 1)
// keeps "ID: " and the four characters after it, then gets
// "    " weekday " " time "  " number. Other lines are returned unchanged.
std::string stampLine(const std::string& line, const Stamp& stamp);

std::uint16_t nextPrintCount(std::uint16_t count);  // +1, 9999 -> 0

// Creates (or empties) prnPath with the lines of the checked entries' report
// files (baseFolder + entry text) in list order, stamped, each line ended by
// CR LF. Missing report files are skipped. Throws FileError.
void writePrintFile(const std::string& prnPath, const std::string& baseFolder,
                    const std::vector<ListEntry>& entries, const Stamp& stamp);

// Creates (or empties) prnPath with the lines of viewPath unchanged, CR LF
// ended; an empty print file when viewPath is empty or names no file.
void writeViewPrintFile(const std::string& prnPath, const std::string& viewPath);

}  // namespace quarnell
