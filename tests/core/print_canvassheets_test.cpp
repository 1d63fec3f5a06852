/*
 * Checks that a job kept as drawing calls prints like the same job sent straight to a printer. The
 * main test runs each job on a RecordingPrinter and on CanvasSheets, replays the latter into a
 * second RecordingPrinter, and expects equal call lists and the same texts sheet by sheet.
 * prepareJob is held against a direct run in the same way, once for a canvas job and once for a
 * PCL stream. The remaining tests cover a printer that fails during replay and the lifetime of the
 * temporary file that holds the calls.
 */
#include "print/CanvasSheets.h"
#include "print/PreparedJob.h"
#include "print/PrintJob.h"
#include "schedule/SchedulePrint.h"

#include "tests/core/print_test_files.h"
#include "tests/support/Environment.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/RecordingSpooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace quarnell;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;
using quarnell::test::RecordingSpooler;
using quarnell::test::TempFolder;

namespace {

// Four pages of 40, 200, 1 and 130 lines, each closed by a form feed. Every ninth line is blank,
// so the text comes in blocks of eight, and the bytes above 0x7F take the character translation
// along.
std::string reportPages() {
    std::string prn;
    for (int lines : {40, 200, 1, 130}) {
        for (int k = 1; k <= lines; ++k)
            prn += k % 9 == 0 ? "\r\n" : "Line " + std::to_string(k) + " \xC4\xB3\r\n";
        prn += "\x0C";
    }
    return prn;
}

std::vector<std::string> scheduleLines(int n) {
    std::vector<std::string> lines;
    // The minutes run from 10 to 59: k = 49 gives 12:59 and k = 50 starts again at 12:10. Starting
    // at 10 keeps the field two digits wide without padding.
    for (int k = 0; k < n; ++k)
        lines.push_back("        12:" + std::to_string(10 + k % 50) + " -  1 Tam  -  8.5f");
    return lines;
}

class Uncounted : public PrintJobEvents {
public:
    // Empty because the jobs here print the current view, which is not counted; runPrintJob still
    // needs an events object.
    void storeCount(std::uint16_t) override {}
};

// The job of the current view of prnPath in a print mode.
PrintRequest viewJob(const TempFolder& folder, const std::string& viewPath, int mode) {
    PrintRequest request;
    request.source = PrintRequest::Source::CurrentView;
    request.viewPath = viewPath;
    request.printMode = mode;
    // Both print files lie in the caller's folder, where a test can look whether the job removed
    // them.
    request.prnPath = folder.file("Quarnell.PRN");
    request.pclPath = folder.file("Quarnell.PCL");
    return request;
}

}  // namespace

// The preview keeps a canvas job as calls; printing it replays them: the
// printer gets exactly the calls of printing the job directly, and every
// sheet shows the texts the paper sheet gets.
TEST(PrintCanvasSheets, PreviewDrawsTheCallsOfThePaperJob) {
    TempFolder folder;
    const std::string view = folder.write("view.TXT", reportPages());
    const CanvasPage page{2400, 4050, 300, Orientation::Portrait};
    const std::vector<std::pair<std::string, std::function<void(Printer&)>>> jobs{
        {"WIN Portrait 9pt",
         [&](Printer& p) {
             // Spooler and events are made anew in each run, so one job can be run on several
             // printers without carrying anything over.
             RecordingSpooler spooler;
             Uncounted events;
             runPrintJob(viewJob(folder, view, 0), p, spooler, events);
         }},
        {"WIN Landscape 7pt",
         [&](Printer& p) {
             RecordingSpooler spooler;
             Uncounted events;
             runPrintJob(viewJob(folder, view, 3), p, spooler, events);
         }},
        {"schedule 2-up",
         [&](Printer& p) {
             printSchedule(p, scheduleLines(100), "Race Date", {52, 2}, true);
         }},
        {"schedule",
         [&](Printer& p) {
             printSchedule(p, scheduleLines(130), "Race Date", {32, 3}, false);
         }},
    };
    // At the layouts' own resolution and at a finer one (its distances scale).
    for (const auto& [name, job] : jobs)
        for (const int dpi : {300, 1200}) {
            SCOPED_TRACE(name + " at " + std::to_string(dpi) + " dpi");
            // 8 by 13.5 inches: 2400 x 4050 dots at 300 dpi, 9600 x 16200 at 1200. Multiplying by
            // 27 before halving keeps the half inch in whole numbers.
            const int width = 8 * dpi, height = 27 * dpi / 2;
            RecordingPrinter paper(width, height);
            paper.dpi = dpi;
            job(paper);

            CanvasSheets preview(width, height, dpi);
            job(preview);
            RecordingPrinter printed(width, height);
            printed.dpi = dpi;
            std::vector<int> sheetsDrawn;
            preview.replay(printed, [&](int k) { sheetsDrawn.push_back(k); });
            EXPECT_EQ(printed.calls, paper.calls);

            const auto texts = paper.texts();
            // newPage is called between sheets, not before the first, so two calls mean three
            // sheets.
            const int sheets = paper.count(PrinterCall::Kind::NewPage) + 1;
            ASSERT_EQ(preview.sheetCount(), sheets);
            EXPECT_EQ(static_cast<int>(sheetsDrawn.size()), sheets);
            // Runs on through the paper's texts across the sheets; if it stops short of
            // texts.size() after the loop, the preview lost some.
            std::size_t next = 0;
            for (int k = 0; k < sheets; ++k) {
                const CanvasSheets::Sheet sheet = preview.sheet(k);
                // A landscape sheet swaps the sides: at 300 dpi it is 4050 wide instead of 2400.
                EXPECT_EQ(sheet.width, sheet.orientation == Orientation::Portrait ? width : height);
                for (const CanvasSheets::Text& t : sheet.texts) {
                    ASSERT_LT(next, texts.size());
                    EXPECT_EQ(texts[next].sheet, k);
                    EXPECT_EQ(
                        std::make_tuple(t.x, t.y, t.text, t.font),
                        std::make_tuple(texts[next].x, texts[next].y, texts[next].text, texts[next].font));
                    ++next;
                }
            }
            EXPECT_EQ(next, texts.size());
        }
    // prepareJob is that job, kept: the same sheets, and no print file left.
    const PreparedJob kept = prepareJob(viewJob(folder, view, 0), page);
    EXPECT_EQ(kept.outcome.status, PrintOutcome::Status::Printed);
    ASSERT_TRUE(kept.canvas);
    RecordingPrinter paper(2400, 4050);
    // jobs[0] is print mode 0, the mode prepareJob was given above, so the two call lists can be
    // compared.
    jobs[0].second(paper);
    RecordingPrinter printed(2400, 4050);
    kept.canvas->replay(printed);
    EXPECT_EQ(printed.calls, paper.calls);
    EXPECT_FALSE(folder.exists("Quarnell.PRN"));
}

TEST(PrintCanvasSheets, PreparedPclJobIsTheStreamPrintSends) {
    TempFolder folder;
    const std::string view = folder.write("view.TXT", reportPages());
    PrintRequest request = viewJob(folder, view, 6);
    request.duplex = true;
    // A PCL job goes to the spooler as bytes, so this printer is there just to fill the parameter.
    RecordingPrinter unused;
    RecordingSpooler spooler;
    Uncounted events;
    runPrintJob(request, unused, spooler, events);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    const PreparedJob kept = prepareJob(request, CanvasPage{});
    EXPECT_TRUE(kept.raw);
    ASSERT_TRUE(kept.pcl);
    EXPECT_EQ(kept.pcl->read(0, kept.pcl->size()), spooler.jobs[0]);
    EXPECT_FALSE(folder.exists("Quarnell.PRN") || folder.exists("Quarnell.PCL"));
    // A print file that cannot be written is the job's failure, with its message.
    request.prnPath = folder.file("no folder/Quarnell.PRN");
    // The subfolder was not created, so the print file cannot be opened. prepareJob turns that
    // into a Failed outcome with the path in its message instead of letting the exception out.
    const PreparedJob failed = prepareJob(request, CanvasPage{});
    EXPECT_EQ(failed.outcome.status, PrintOutcome::Status::Failed);
    EXPECT_NE(failed.outcome.message.find("no folder/Quarnell.PRN"), std::string::npos)
        << failed.outcome.message;
}

TEST(PrintCanvasSheets, AFailingPrinterGetsItsDocumentEnded) {
    RecordingPrinter destination;
    CanvasSheets preview(2400, 3150, 300);
    printSchedule(preview, scheduleLines(10), "Race Date", {32, 1}, false);
    destination.failOnBeginDoc = true;
    EXPECT_THROW(preview.replay(destination), PrinterError);
    EXPECT_FALSE(destination.inDocument());
    // Ten lines fit on one sheet, so index 0 is the last valid one.
    EXPECT_THROW(preview.sheet(1), std::out_of_range);
}

// The calls are kept in a file of ours in the temporary folder, only for as
// long as the job is kept.
TEST(PrintCanvasSheets, KeepsItsCallsInATemporaryFileWhileItLives) {
    // Declared before the variable that points to it, so the folder outlives that setting and the
    // preview in the inner block.
    TempFolder tmp;
#ifdef _WIN32
    const quarnell::testing::ScopedVariable temporary("TMP", tmp.path());
#else
    const quarnell::testing::ScopedVariable temporary("TMPDIR", tmp.path());
#endif
    {
        CanvasSheets preview(2400, 3150, 300);
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));  // nothing drawn, no file
        printSchedule(preview, scheduleLines(130), "Race Date", {32, 3}, false);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
            files.push_back(entry.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].filename().string().ends_with(".calls"));
#ifndef _WIN32
        // Owner read and write (0600): other users of a shared temporary folder cannot read the
        // printed text.
        EXPECT_EQ(std::filesystem::status(files[0]).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
        // Sheets are read back while the file is in place; closing the block then destroys the
        // preview, and the file has to go with it.
        EXPECT_GT(preview.sheetCount(), 1);
        EXPECT_FALSE(preview.sheet(preview.sheetCount() - 1).texts.empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}
