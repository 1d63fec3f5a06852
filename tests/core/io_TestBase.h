#pragma once
// A small split day in a base folder of its own, for the tests of what the
// program writes: Quarnell.TXT, its report files and twins, a day file, and
// the folders Exec/, Help/, Archive/, Data/, Desktop/.
#include "data/Decoder.h"
#include "data/ListEntry.h"
#include "data/Split.h"
#include "io/TextFile.h"

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quarnell::testing {

inline const std::string kDay = "heading\r\n\f@A01Tam\r\nTam A\r\n\f@E01Tam01\r\nTam E\r\n";

struct DayBase {
    TempFolder dir;
    std::string base = dir / "base/";
    std::string victim = dir / "victim";  // outside the base folder
    std::vector<std::string> names;

    DayBase() {
        for (const char* sub : {"Exec", "Help", "Archive", "Data", "Desktop"})
            std::filesystem::create_directories(base + sub);
        writeAllBytesSafely(base + "Quarnell.TXT", kDay, Durability::Rebuildable);
        writeAllBytesSafely(base + "Data/Quarnell.DAT", dayFile(), Durability::Rebuildable);
        splitReports(base, names);
    }
    static std::string dayFile() {
        std::string text = kDay;
        text.resize(DayFileBlockSize, ' ');
        std::string file(DayFileBlockSize, '\0');
        file[0] = 1;
        for (char& c : text) c = static_cast<char>(transformByte(static_cast<std::uint8_t>(c)));
        return file + text;
    }
    std::vector<ListEntry> allChecked() const {
        std::vector<ListEntry> entries;
        for (const std::string& name : names) entries.push_back({name, true});
        return entries;
    }
};

}  // namespace quarnell::testing
