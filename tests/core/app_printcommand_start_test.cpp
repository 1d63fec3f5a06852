// `Quarnell --print` run in-process on a platform of test doubles: what it
// says and does about an unreadable identification or counter, and about a
// day file that is no file or holds only its header.
#include "app/PrintCommand.h"

#include "io/ProgramFiles.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/IoFaults.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/RecordingSpooler.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace quarnell;
using quarnell::testing::TempProfile;

namespace {

class TestPlatform : public PrintCommandPlatform {
public:
    void writeBuiltInTexts(const AppState& state) override {
        writeAllBytesSafely(state.path(ScheduleFile), "", Durability::Rebuildable);
    }
    PrinterChoice& choice() override { return printer; }
    Printer& canvas() override { return printer; }
    RawSpooler& spooler() override { return spool; }
    CanvasPage page(bool) override { return {}; }
    std::string writePdf(PreparedJob, const std::string&, bool) override { return {}; }
    PrintOutcome drawPdf(const std::string&, bool,
                         const std::function<PrintOutcome(Printer&)>& draw) override {
        return draw(printer);
    }

    test::RecordingPrinter printer;
    test::RecordingSpooler spool;
};

struct Ran {
    int status = -1;
    std::string err;
    std::size_t jobs = 0;
    std::string installationId;
};

// A day of six reports in "PCL Portrait 10pt", job count 41.
void writeDay(const TempProfile& profile) {
    SampleDayOptions day;
    day.reports = 6;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
    profile.write("Exec/Quarnell.CNT", "0041\r\n");
    profile.write("Exec/Quarnell.ID", "K123\r\n");
    profile.write("Exec/Quarnell.OPT", "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n47\r\n");
}

// Runs the command, with seam in front of the files while it runs.
Ran run(IoSeam seam = {}) {
    const quarnell::testing::ScopedSeam scoped(std::move(seam));
    TestPlatform platform;
    PrintCommandOptions options;
    options.print = true;
    Ran ran;
    AppState state;
    state.env = Environment::capture();
    std::ostringstream err;
    ran.status = runPrintCommand(options, state, platform, err);
    ran.installationId = state.installationId;
    ran.err = err.str();
    ran.jobs = platform.spool.sent.size();
    return ran;
}

}  // namespace

// As the window: an identification or counter that cannot be read is told, and
// the day is printed with 0000.
TEST(PrintCommand, UnreadableIdOrCounterIsToldAndTheDayPrints) {
    for (const std::string file : {InstallationIdFile, PrintCountFile}) {
        TempProfile profile;
        writeDay(profile);
        const Ran ran = run(quarnell::testing::failReadsOf(file));
        EXPECT_EQ(ran.status, ExitHandedOver) << file << ": " << ran.err;
        EXPECT_EQ(ran.jobs, 1u) << file;
        const bool id = file == InstallationIdFile;
        EXPECT_NE(ran.err.find("Cannot read file \""), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find(file.substr(5) + "\": "), std::string::npos) << ran.err;  // without "Exec/"
        EXPECT_NE(ran.err.find(id ? "The start goes on with the identification 0000."
                                  : "The start goes on with the print count 0000."),
                  std::string::npos)
            << ran.err;
        EXPECT_EQ(ran.installationId, id ? "0000" : "K123");
        EXPECT_EQ(profile.read(PrintCountFile), id ? "0042\r\n" : "0001\r\n");
    }
}

// Nothing is printed from the day text of before; the message says what
// stands at the day file's name, and the day text stays as it was.
TEST(PrintCommand, DayFileThatIsNoFileOrOnlyAHeaderPrintsNothing) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& dat)> make;
        std::string told;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& dat) { fs::create_directory(dat); }, "\" is a folder."},
#ifndef _WIN32
        {"a link to /dev/zero", [](const std::string& dat) { fs::create_symlink("/dev/zero", dat); },
         "\" is a symbolic link to \"/dev/zero\", a device."},
        {"a link loop", [](const std::string& dat) { fs::create_symlink("Quarnell.DAT", dat); },
         "\" is a symbolic link that leads round in a loop."},
        {"a dangling link", [](const std::string& dat) { fs::create_symlink("gone.DAT", dat); },
         "\" is a symbolic link to \"gone.DAT\", which does not exist."},
#endif
        {"only the header",
         [](const std::string& dat) {
             writeAllBytesSafely(dat, encodeDayFile("\x0C@A01Tam\r\n", 19000).substr(0, SampleBlockSize));
         },
         "\" holds only its header, though the header counts 1 block. The day text of before is kept"},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        writeDay(profile);
        const std::string dat = profile.path("Data/Quarnell.DAT");
        fs::remove(dat);
        c.make(dat);
        profile.write("Quarnell.TXT", "an older day\r\n");
        const Ran ran = run();
        EXPECT_EQ(ran.status, ExitFailed) << c.what;
        EXPECT_EQ(ran.jobs, 0u) << c.what;
        EXPECT_NE(ran.err.find(DayFileName + c.told), std::string::npos) << c.what << ": " << ran.err;
        EXPECT_EQ(profile.read("Quarnell.TXT"), "an older day\r\n") << c.what;
    }
}

#ifndef _WIN32
TEST(PrintCommand, NamedPipeAtTheDayFileIsToldWithoutWaiting) {
    TempProfile profile;
    writeDay(profile);
    const std::string dat = profile.path("Data/Quarnell.DAT");
    std::filesystem::remove(dat);
    quarnell::testing::FifoGuard fifo(dat);
    const Ran ran = run();
    EXPECT_FALSE(fifo.blocked());
    EXPECT_EQ(ran.status, ExitFailed);
    EXPECT_NE(ran.err.find("There is no day file to decode: \"" + dat + "\" is a FIFO."), std::string::npos)
        << ran.err;
}
#endif
