#include "print/CanvasRenderer.h"
#include "print/CanvasSheets.h"
#include "schedule/SchedulePrint.h"

#include "tests/core/print_test_files.h"
#include "tests/support/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarnell;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;
using quarnell::test::TempFolder;

namespace {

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
    for (int k = 0; k < n; ++k)
        lines.push_back("        12:" + std::to_string(10 + k % 50) + " -  1 Tam  -  8.5f");
    return lines;
}

}  // namespace

// The preview keeps a canvas job as calls; printing it replays them: the
// printer gets exactly the calls of printing the job directly, and every
// sheet shows the texts the paper sheet gets.
TEST(PrintCanvasSheets, PreviewDrawsTheCallsOfThePaperJob) {
    TempFolder folder;
    const std::string prn = folder.write("Quarnell.PRN", reportPages());
    const std::vector<std::pair<std::string, std::function<void(Printer&)>>> jobs{
        {"WIN Portrait 9pt",
         [&](Printer& p) {
             bool legal = false;
             printOnCanvas(p, prn, 'J', legal);
         }},
        {"WIN Landscape 7pt",
         [&](Printer& p) {
             bool legal = false;
             printOnCanvas(p, prn, 'G', legal);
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
    for (const auto& [name, job] : jobs) {
        SCOPED_TRACE(name);
        RecordingPrinter paper(2400, 4050);
        job(paper);

        RecordingPrinter destination(2400, 4050);
        CanvasSheets preview(destination, 2400, 4050, 300);
        job(preview);
        EXPECT_TRUE(destination.calls.empty());  // nothing reaches the printer before Print
        std::vector<int> sheetsDrawn;
        preview.replay(destination, [&](int k) { sheetsDrawn.push_back(k); });
        EXPECT_EQ(destination.calls, paper.calls);

        const auto texts = paper.texts();
        const int sheets = paper.count(PrinterCall::Kind::NewPage) + 1;
        ASSERT_EQ(preview.sheetCount(), sheets);
        EXPECT_EQ(static_cast<int>(sheetsDrawn.size()), sheets);
        std::size_t next = 0;
        for (int k = 0; k < sheets; ++k) {
            const CanvasSheets::Sheet sheet = preview.sheet(k);
            EXPECT_EQ(sheet.width, sheet.orientation == Orientation::Portrait ? 2400 : 4050);
            for (const CanvasSheets::Text& t : sheet.texts) {
                ASSERT_LT(next, texts.size());
                EXPECT_EQ(texts[next].sheet, k);
                EXPECT_EQ(std::make_tuple(t.x, t.y, t.text, t.font),
                          std::make_tuple(texts[next].x, texts[next].y, texts[next].text, texts[next].font));
                ++next;
            }
        }
        EXPECT_EQ(next, texts.size());
    }
}

TEST(PrintCanvasSheets, AFailingPrinterGetsItsDocumentEnded) {
    RecordingPrinter destination;
    CanvasSheets preview(destination, 2400, 3150, 300);
    printSchedule(preview, scheduleLines(10), "Race Date", {32, 1}, false);
    destination.failOnBeginDoc = true;
    EXPECT_THROW(preview.replay(destination), PrinterError);
    EXPECT_FALSE(destination.inDocument());
    EXPECT_THROW(preview.sheet(1), std::out_of_range);
}
