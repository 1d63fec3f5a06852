// A link planted at any name the program writes (the file itself or its part
// file) is never followed: the file outside the base folder keeps its bytes and
// the name ends up holding a plain file of the program's own.
#include "app/DesktopLauncher.h"
#include "state/InstallFiles.h"
#include "data/Decoder.h"
#include "data/PerfLineTrim.h"
#include "data/ReportIndex.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "settings/Settings.h"
#include "archive/Archive.h"
#include "odds/RescaleOdds.h"

#include "io_TestBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace quarnell;
using quarnell::testing::DayBase;
namespace fs = std::filesystem;

namespace {
const std::string kVictimBytes = "not the program's: must stay as it is\n";

// A regular file at path (no symbolic link) that is not the victim under
// another name. (A twin may be a second name of its own report file.)
bool isOwnFile(const std::string& path, const std::string& victim) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular && !fs::equivalent(path, victim, ec);
}

struct Case {
    const char* what;
    std::vector<std::string> planted;  // relative to the base folder
    std::function<void(DayBase&)> write;
};

std::vector<Case> cases() {
    return {
        {"decode",
         {"Quarnell.TXT", "Quarnell.TXT.part"},
         [](DayBase& b) { decodeDayFile(b.base + "Data/Quarnell.DAT", b.base + "Quarnell.TXT", "0000"); }},
        {"join", {"Quarnell.TXT", "Quarnell.TXT.part"}, [](DayBase& b) { joinReports(b.base, b.names); }},
        {"archive load",
         {"Quarnell.TXT", "Quarnell.TXT.part"},
         [](DayBase& b) {
             writeAllBytesSafely(b.base + "Archive/KEEP", "kept\r\n", Durability::Rebuildable);
             readArchive(b.base + "Archive/KEEP", b.base + "Quarnell.TXT");
         }},
        {"archive save",
         {"Archive/SAVED", "Archive/SAVED.part"},
         [](DayBase& b) { writeArchive(b.base + "Archive/SAVED", b.base, b.allChecked()); }},
        {"settings",
         {"Exec/Quarnell.OPT", "Exec/Quarnell.OPT.part"},
         [](DayBase& b) {
             Settings s;
             writeSettings(b.base + "Exec/Quarnell.OPT", s);
         }},
        {"counter",
         {"Exec/Quarnell.CNT", "Exec/Quarnell.CNT.part"},
         [](DayBase& b) { savePrintCount(b.base, 42); }},
        {"help text and schedule",
         {"Help/A-Report.HLP", "Help/A-Report.HLP.part", "SimoDump.LST", "SimoDump.LST.part"},
         [](DayBase& b) {
             writeAllBytesSafely(b.base + "Help/A-Report.HLP", "help\r\n", Durability::Rebuildable);
             writeAllBytesSafely(b.base + "SimoDump.LST", "race\r\n", Durability::Rebuildable);
         }},
        {"split",
         {"A01Tam", "A0~1Tam", "E01Tam01", "E0~1Tam01"},
         [](DayBase& b) { splitReports(b.base, b.names); }},
        {"trimmed E report", {"E01Tam01"}, [](DayBase& b) { trimEReport(b.base, "E01Tam01", 7); }},
        {"print files",
         {"Quarnell.PRN", "Quarnell.PCL"},
         [](DayBase& b) {
             writePrintFile(b.base + "Quarnell.PRN", b.base, b.allChecked(), Stamp{});
             renderPclJob(b.base + "Quarnell.PRN", b.base + "Quarnell.PCL", 'J', false, false);
         }},
        {"rescale",
         {"Quarnell.TMP"},
         [](DayBase& b) { rescaleOdds(b.base + "A01Tam", b.base + "Quarnell.TMP"); }},
#ifndef _WIN32  // Windows' shortcut goes to the shell's desktop folder, not one of the base
        {"launcher",
         {"Desktop/Marrowfen QUARNELL.desktop", "Desktop/Marrowfen QUARNELL.desktop.part"},
         [](DayBase& b) { writeDesktopLauncher(b.base, b.base + "Exec/Quarnell"); }},
#endif
    };
}
}  // namespace

TEST(PlantedLinks, AreNeverFollowed) {
    for (const bool hard : {false, true}) {
#ifdef _WIN32
        // Symbolic links need a privilege on Windows, and Wine makes none:
        // there the planted names are hard links only.
        if (!hard) continue;
#endif
        for (const Case& c : cases()) {
            DayBase b;
            writeAllBytesSafely(b.victim, kVictimBytes, Durability::Rebuildable);
            for (const std::string& name : c.planted) {
                const std::string at = b.base + name;
                std::error_code ec;
                fs::remove(at, ec);
                if (hard)
                    fs::create_hard_link(b.victim, at, ec);
                else
                    fs::create_symlink(b.victim, at, ec);
                ASSERT_FALSE(ec) << c.what << ": " << name << ": " << ec.message();
            }
            ASSERT_NO_THROW(c.write(b)) << c.what;
            EXPECT_EQ(readAllBytes(b.victim), kVictimBytes) << c.what << (hard ? " (hard links)" : "");
            for (const std::string& name : c.planted) {
                if (name.ends_with(".part")) {
                    EXPECT_FALSE(fs::exists(fs::symlink_status(b.base + name))) << c.what << ": " << name;
                } else if (fs::exists(fs::symlink_status(b.base + name))) {
                    EXPECT_TRUE(isOwnFile(b.base + name, b.victim)) << c.what << ": " << name;
                }
            }
        }
    }
}
