// A link planted at any name the program writes (the file itself or its part
// file) is never followed: the file outside the base folder keeps its bytes and
// the name ends up holding a plain file of the program's own.
#include "app/DesktopLauncher.h"
#include "app/InstallFiles.h"
#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "settings/Settings.h"
#include "ui/Archive.h"
#include "ui/RescaleOdds.h"

#include "data_TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarnell;
using quarnell::testing::TestFolder;
namespace fs = std::filesystem;

namespace {
const std::string kVictimBytes = "not the program's: must stay as it is\n";
const std::string kDay = "heading\r\n\f@A01Tam\r\nTam A\r\n\f@E01Tam01\r\nTam E\r\n";

// The base folder holds a split day: Quarnell.TXT, the report files and twins,
// the folders Exec/, Help/, Archive/, Data/ with a day file, Desktop/.
struct Base {
    TestFolder dir;
    std::string base = dir / "base/";
    std::string victim = dir / "victim";
    std::vector<std::string> names;

    Base() {
        for (const char* sub : {"Exec", "Help", "Archive", "Data", "Desktop"}) fs::create_directories(base + sub);
        writeAllBytesSafely(base + "Quarnell.TXT", kDay);
        writeAllBytesSafely(base + "Data/Quarnell.DAT", dayFile());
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

bool isPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

struct Case {
    const char* what;
    std::vector<std::string> planted;  // relative to the base folder
    std::function<void(Base&)> write;
};

std::vector<Case> cases() {
    return {
        {"decode", {"Quarnell.TXT.part"},
         [](Base& b) { decodeDayFile(b.base + "Data/Quarnell.DAT", b.base + "Quarnell.TXT", "0000"); }},
        {"join", {"Quarnell.TXT.part"}, [](Base& b) { joinReports(b.base, b.names); }},
        {"archive load", {"Quarnell.TXT.part"},
         [](Base& b) {
             writeAllBytesSafely(b.base + "Archive/KEEP", "kept\r\n");
             readArchive(b.base + "Archive/KEEP", b.base + "Quarnell.TXT");
         }},
        {"archive save", {"Archive/SAVED", "Archive/SAVED.part"},
         [](Base& b) { writeArchive(b.base + "Archive/SAVED", b.base, b.allChecked()); }},
        {"settings", {"Exec/Quarnell.OPT", "Exec/Quarnell.OPT.part"},
         [](Base& b) {
             Settings s;
             writeSettings(b.base + "Exec/Quarnell.OPT", s);
         }},
        {"counter", {"Exec/Quarnell.CNT", "Exec/Quarnell.CNT.part"},
         [](Base& b) { savePrintCount(b.base, 42); }},
        {"help text and schedule",
         {"Help/A-Report.HLP", "Help/A-Report.HLP.part", "SimoDump.LST", "SimoDump.LST.part"},
         [](Base& b) {
             writeAllBytesSafely(b.base + "Help/A-Report.HLP", "help\r\n", Durability::Rebuildable);
             writeAllBytesSafely(b.base + "SimoDump.LST", "race\r\n", Durability::Rebuildable);
         }},
        {"split", {"A01Tam", "A0~1Tam", "E01Tam01", "E0~1Tam01"}, [](Base& b) { splitReports(b.base, b.names); }},
        {"trimmed E report", {"E01Tam01"}, [](Base& b) { trimEReport(b.base, "E01Tam01", 7); }},
        {"print files", {"Quarnell.PRN", "Quarnell.PCL"},
         [](Base& b) {
             writePrintFile(b.base + "Quarnell.PRN", b.base, b.allChecked(), Stamp{});
             renderPclJob(b.base + "Quarnell.PRN", b.base + "Quarnell.PCL", 'J', false, false);
         }},
        {"rescale", {"Quarnell.TMP"}, [](Base& b) { rescaleOdds(b.base + "A01Tam", b.base + "Quarnell.TMP"); }},
        {"launcher", {"Desktop/Marrowfen QUARNELL.desktop", "Desktop/Marrowfen QUARNELL.desktop.part"},
         [](Base& b) { writeDesktopLauncher(b.base, b.base + "Exec/Quarnell"); }},
    };
}
}  // namespace

TEST(PlantedLinks, AreNeverFollowed) {
    for (const bool hard : {false, true}) {
        for (const Case& c : cases()) {
            Base b;
            writeAllBytesSafely(b.victim, kVictimBytes);
            for (const std::string& name : c.planted) {
                const std::string at = b.base + name;
                ::unlink(at.c_str());
                const int made = hard ? ::link(b.victim.c_str(), at.c_str()) : ::symlink(b.victim.c_str(), at.c_str());
                ASSERT_EQ(made, 0) << c.what << ": " << name;
            }
            ASSERT_NO_THROW(c.write(b)) << c.what;
            EXPECT_EQ(readAllBytes(b.victim), kVictimBytes) << c.what << (hard ? " (hard links)" : "");
            for (const std::string& name : c.planted) {
                if (name.ends_with(".part")) {
                    EXPECT_FALSE(fs::exists(fs::symlink_status(b.base + name))) << c.what << ": " << name;
                } else if (fs::exists(fs::symlink_status(b.base + name))) {
                    EXPECT_TRUE(isPlainFile(b.base + name)) << c.what << ": " << name;
                }
            }
        }
    }
}
