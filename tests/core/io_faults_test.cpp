// Every failure on the way of a file the user keeps (a write cut short by a
// full disk, a failed sync, a failed rename, a read that breaks off) leaves the
// old file as it was, leaves no part file, and names the file in the message.
#include "state/InstallFiles.h"
#include "io/FileError.h"
#include "settings/Settings.h"
#include "tests/support/IoFaults.h"
#include "archive/Archive.h"
#include "odds/RescaleOdds.h"

#include "io_TestBase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarnell;
using namespace quarnell::testing;

namespace {
struct Op {
    const char* what;
    std::string target;   // the file kept, relative to the base folder
    std::string written;  // the file whose writes fail (the target, or a work file)
    std::string read;     // a file it reads
    bool durable;
    std::function<void(DayBase&)> run;
};

std::vector<Op> ops() {
    return {
        {"decode", "Quarnell.TXT", "Quarnell.TXT", "Data/Quarnell.DAT", true,
         [](DayBase& b) { decodeDayFile(b.base + "Data/Quarnell.DAT", b.base + "Quarnell.TXT", "0000"); }},
        {"join", "Quarnell.TXT", "Quarnell.TXT", "A01Tam", true,
         [](DayBase& b) { joinReports(b.base, b.names); }},
        {"archive load", "Quarnell.TXT", "Quarnell.TXT", "Archive/KEEP", true,
         [](DayBase& b) { readArchive(b.base + "Archive/KEEP", b.base + "Quarnell.TXT"); }},
        {"archive save", "Archive/KEEP", "Archive/KEEP", "A01Tam", true,
         [](DayBase& b) { writeArchive(b.base + "Archive/KEEP", b.base, b.allChecked()); }},
        {"settings", "Exec/Quarnell.OPT", "Exec/Quarnell.OPT", "", true,
         [](DayBase& b) {
             Settings s;
             s.reportKinds = "B";
             writeSettings(b.base + "Exec/Quarnell.OPT", s);
         }},
        {"counter", "Exec/Quarnell.CNT", "Exec/Quarnell.CNT", "", true,
         [](DayBase& b) { savePrintCount(b.base, 7); }},
        {"rescale", "A01Tam", "Quarnell.TMP", "A01Tam", true,
         [](DayBase& b) { rescaleOdds(b.base + "A01Tam", b.base + "Quarnell.TMP"); }},
        {"help text", "Help/A-Report.HLP", "Help/A-Report.HLP", "", false,
         [](DayBase& b) {
             writeAllBytesSafely(b.base + "Help/A-Report.HLP", "new help\r\n", Durability::Rebuildable);
         }},
    };
}

IoSeam failStep(IoStep failing, const std::string& name) {
    IoSeam seam;
    seam.step = [failing, name](IoStep step, const std::string& path) {
        if (step == failing && path.find(name) != std::string::npos)
            throwFileError("Cannot write", path, "Input/output error (injected)");
    };
    return seam;
}

// Runs op with the seam in place and checks what is left.
void expectKept(const Op& op, IoSeam seam, const std::string& named, const std::string& how) {
    DayBase b;
    writeAllBytesSafely(b.base + "Archive/KEEP", "the archive as it was\r\n", Durability::Rebuildable);
    writeAllBytesSafely(b.base + "Exec/Quarnell.OPT", "settings as they were\r\n", Durability::Rebuildable);
    writeAllBytesSafely(b.base + "Exec/Quarnell.CNT", "0041\r\n", Durability::Rebuildable);
    writeAllBytesSafely(b.base + "Help/A-Report.HLP", "old help\r\n", Durability::Rebuildable);
    const std::string old = readAllBytes(b.base + op.target);
    const std::string context = std::string(op.what) + ", " + how;
    {
        ScopedSeam scoped(std::move(seam));
        try {
            op.run(b);
            ADD_FAILURE() << context << ": no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + b.base + named + "\""), std::string::npos)
                << context << ": " << e.what();
        }
    }
    EXPECT_EQ(readAllBytes(b.base + op.target), old) << context;
    EXPECT_FALSE(fileExists(b.base + op.target + ".part")) << context;
    EXPECT_FALSE(fileExists(b.base + "Quarnell.TMP")) << context;
    for (const std::string& tag : b.names) EXPECT_TRUE(fileExists(b.base + tag)) << context << ": " << tag;
}
}  // namespace

TEST(WriteFailures, KeepTheOldFileAndNameIt) {
    for (const Op& op : ops()) {
        for (std::size_t after : {0u, 1u, 5u}) {
            expectKept(op, failWritesOf(op.written, after), op.target,
                       "write fails after " + std::to_string(after));
        }
        if (op.durable) expectKept(op, failStep(IoStep::Sync, op.written), op.target, "sync fails");
        expectKept(op, failStep(IoStep::Rename, op.target), op.target, "rename fails");
    }
}

TEST(ReadFailures, KeepTheOldFileAndNameTheFileRead) {
    for (const Op& op : ops()) {
        if (op.read.empty()) continue;
        for (std::size_t after : {0u, 5u}) {
            expectKept(op, failReadsOf(op.read, after), op.read, "read fails after " + std::to_string(after));
        }
    }
}
