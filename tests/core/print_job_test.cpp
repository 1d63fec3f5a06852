/*
 * Tests a print job from its parts up to the whole run. The first tests cover the mode table, the
 * stamp put on ID lines, the print counter and the writing of the print file. The later ones run
 * the whole job through JobRig, which joins a request, a temporary folder, a recording printer, a
 * recording spooler and an event log. They check that the print file is written first, then drawn
 * or rendered and sent, that the count is stored after that, and that the print files are gone
 * however the job ends.
 */
#include "print/PrintJob.h"

#include "io/FileError.h"
#include "print/PclRenderer.h"
#include "print/PrintFailure.h"
#include "print/PrintModes.h"
#include "tests/core/print_test_files.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/RecordingSpooler.h"

#include <functional>

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {
// The values JobRig's request leads to as well: weekday 3, 14:03:09 and count 126 + 1.
const Stamp kStamp{'3', "14:03:09", "0127"};
}

TEST(PrintModes, Table) {
    const char* names[] = {"WIN Portrait 9pt",  "WIN  *reserved*", "WIN Portrait 7pt", "WIN Landscape 7pt",
                           "PCL Portrait 10pt", "PCL  *reserved*", "PCL Portrait 6pt", "PCL Landscape 6pt"};
    // The layout code depends on the mode modulo 4: modes 3 and 7 both give 'G', one drawn on the
    // canvas and the other sent as PCL.
    const char codes[] = {'J', 'I', 'H', 'G', 'J', 'I', 'H', 'G'};
    for (int m = 0; m < 8; ++m) {
        const std::string& text = PrintModeNames[static_cast<size_t>(m)];
        EXPECT_EQ(text.size(), 29u);
        EXPECT_EQ(text.substr(0, 5), "     ");
        std::string expected = std::string("     ") + names[m];
        // Names are padded with blanks to 29 characters: 5 in front, 16 for "WIN Portrait 9pt" and
        // 8 behind.
        expected.resize(29, ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(layoutCode(m), codes[m]);
        EXPECT_EQ(isPclMode(m), m >= 4);
    }
}

TEST(PrintStamp, WeekdayAndTime) {
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // tm_wday counts from Sunday = 0, while the stamp counts Monday as 1, so Sunday alone changes,
    // to 7; the other days keep their number.
    const int weekdays[] = {0, 1, 3, 6};  // Sunday, Monday, Wednesday, Saturday
    const char digits[] = {'7', '1', '3', '6'};
    for (int i = 0; i < 4; ++i) {
        t.tm_wday = weekdays[i];
        const Stamp s = makeStamp(t, "0042");
        EXPECT_EQ(s.weekday, digits[i]);
        EXPECT_EQ(s.time, "09:05:07");
        EXPECT_EQ(s.number, "0042");
    }
    t.tm_hour = 21;
    t.tm_min = 30;
    t.tm_sec = 0;
    EXPECT_EQ(makeStamp(t, "0000").time, "21:30:00");
}

TEST(PrintStamp, StampingCases) {
    // Four blanks, weekday, blank, time, two blanks, number: 20 characters that replace whatever
    // followed the four characters after "ID: ".
    const std::string tail = "    3 14:03:09  0127";
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    // Positions count from 1, so 15 dots put "ID: " at position 16, just too early, and 16 dots at
    // 17, the first that is stamped. If the first "ID: " in a line is too early, a later one does
    // not count.
    const std::string pad15(15, '.'), pad16(16, '.'), pad39(39, '.');
    const std::vector<Case> cases = {
        {"position 16 is left unchanged", pad15 + "ID: 1234 more", pad15 + "ID: 1234 more"},
        {"position 17 is stamped", pad16 + "ID: 1234 more", pad16 + "ID: 1234" + tail},
        {"worked example at position 40", pad39 + "ID: ABCD and more text", pad39 + "ID: ABCD" + tail},
        {"only the first ID: counts", pad15 + "ID: 1234 " + pad16 + "ID: 5678",
         pad15 + "ID: 1234 " + pad16 + "ID: 5678"},
        {"first ID: late, second ignored", pad16 + "ID: 1234 ID: 5678", pad16 + "ID: 1234" + tail},
        {"line ends right after ID:", pad16 + "ID: ", pad16 + "ID: " + tail},
        {"fewer than four characters after ID:", pad16 + "ID: 12", pad16 + "ID: 12" + tail},
        {"no ID: at all", "plain line", "plain line"},
        {"ID without the space", pad16 + "ID:1234", pad16 + "ID:1234"},
        {"empty line", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stampLine(c.line, kStamp), c.expected) << c.name;
    EXPECT_EQ((pad39 + "ID: ABCD").size(), 47u);
}

TEST(PrintStamp, CountWrapsAfter9999) {
    EXPECT_EQ(nextPrintCount(0), 1);
    EXPECT_EQ(nextPrintCount(126), 127);
    EXPECT_EQ(nextPrintCount(9998), 9999);
    // The number in the stamp has four digits, so the count goes from 9999 back to 0, not to
    // 10000.
    EXPECT_EQ(nextPrintCount(9999), 0);
}

TEST(PrintFile, CheckedReportsInListOrderStamped) {
    TempFolder folder;
    // Twenty blanks put "ID: " at position 21, late enough for a stamp; " old" shows that the rest
    // of the line is dropped.
    const std::string id = std::string(20, ' ') + "ID: 7777 old";
    folder.write("AABTam", "tam 1\r\n" + id + "\r\ntam\f3\r\n");
    // Bare LF and an unfinished last line: both lines must come out ending in CR LF.
    folder.write("XXBBel", "bel 1\nbel 2");
    folder.write("EEBAqu", "aqu\r\n");
    // The list order decides the output, so XXBBel comes before AABTam. EEBAqu exists but is not
    // checked, and BBBGone is checked but has no file; both are passed over without an error.
    const std::vector<ListEntry> entries = {
        {"XXBBel", true}, {"", false}, {"EEBAqu", false}, {"AABTam", true}, {"BBBGone", true},
    };
    const std::string prn = folder.file("Quarnell.PRN");
    writePrintFile(prn, folder.path(), entries, kStamp);
    EXPECT_EQ(folder.read("Quarnell.PRN"), "bel 1\r\nbel 2\r\ntam 1\r\n" + std::string(20, ' ') +
                                               "ID: 7777    3 14:03:09  0127\r\n" + "tam\f3\r\n");

    // The path still holds the previous result, so an empty read shows that the file was replaced
    // and not just left alone.
    writePrintFile(prn, folder.path(), {{"BBBGone", true}}, kStamp);  // nothing found: empty file
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
}

TEST(PrintFile, CurrentViewCopiedUnstamped) {
    TempFolder folder;
    const std::string id = std::string(20, ' ') + "ID: 7777 old";
    // The same ID line that a report list would stamp; here it has to come through unchanged, with
    // its LF turned into CR LF.
    folder.write("view", id + "\nline\r\n");
    const std::string prn = folder.file("Quarnell.PRN");
    folder.write("Quarnell.PRN", "old contents");
    writeViewPrintFile(prn, folder.file("view"));
    EXPECT_EQ(folder.read("Quarnell.PRN"), id + "\r\nline\r\n");

    // A view file that does not exist is no error: the print file is still created, with nothing
    // in it.
    writeViewPrintFile(prn, folder.file("gone"));
    EXPECT_TRUE(folder.exists("Quarnell.PRN"));
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
    // Filled again, or the next check would pass on the empty file left by the call before.
    folder.write("Quarnell.PRN", "old contents");
    writeViewPrintFile(prn, "");
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
}

TEST(PrintFile, UncreatablePrintFileNamesIt) {
    TempFolder folder;
    try {
        writePrintFile(folder.file("none/Quarnell.PRN"), folder.path(), {}, kStamp);
        // FAIL returns from the test and does not throw, so the handler below sees just the error
        // of writePrintFile.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Quarnell.PRN"), std::string::npos);
    }
}

// --- the whole job over a recording printer and spooler ---------------------

namespace {

using quarnell::test::RecordingPrinter;
using quarnell::test::RecordingSpooler;
using Outcome = PrintOutcome::Status;

// Records the job's fixed points; can refuse to store the count.
struct Events : PrintJobEvents {
    void storeCount(std::uint16_t count) override {
        // The entry gets " after" if the print file still exists at this moment, so a plain "store
        // 127" also proves that the file was removed before the count was stored.
        order.push_back("store " + std::to_string(count) + (folder.exists("Quarnell.PRN") ? " after" : ""));
        // Thrown after the entry is logged, so a failed attempt to store still shows in order.
        if (failStore) throw FileError("count", "Cannot write file \"count\": Disk full");
    }
    // Reads the file inside the callback, because it is gone once the job has ended.
    void printFileWritten() override { order.push_back("written " + folder.read("Quarnell.PRN")); }
    explicit Events(const TempFolder& f) : folder(f) {}
    const TempFolder& folder;
    bool failStore = false;
    std::vector<std::string> order;
};

// Cancels the job at the first sheet break, as the progress dialog's Cancel does.
struct CancellingPrinter : RecordingPrinter {
    void newPage() override { throw PrintCancelled("The job for \"Office\" was cancelled."); }
};

// A complete job with its surroundings; a test changes the request or the doubles and then calls
// run. By default it prints XXBBel and then AABTam, stamped with the values of kStamp.
struct JobRig {
    JobRig() {
        const std::string id = std::string(20, ' ') + "ID: 7777 old";
        folder.write("AABTam", "TAMPA\r\n" + id + "\r\nline\r\n");
        folder.write("XXBBel", "BELMONT\r\nline\r\n\fSECOND\r\nline\r\n");
        // AABTam is listed twice, and the unchecked entry comes first. It must be printed once, at
        // the place of its checked entry, after XXBBel.
        request.entries = {{"AABTam", false}, {"XXBBel", true}, {"", false}, {"AABTam", true}};
        request.baseFolder = folder.path();
        request.localTime.tm_wday = 3;
        request.localTime.tm_hour = 14;
        request.localTime.tm_min = 3;
        request.localTime.tm_sec = 9;
        // The job stamps the next number, not this one: 126 becomes 127, printed as 0127.
        request.printCount = 126;
        request.printerName = "Laser";
        request.prnPath = folder.file("Quarnell.PRN");
        request.pclPath = folder.file("Quarnell.PCL");
    }
    PrintOutcome run() { return runPrintJob(request, printer, spooler, events); }
    bool printFilesGone() const { return !folder.exists("Quarnell.PRN") && !folder.exists("Quarnell.PCL"); }

    TempFolder folder;
    PrintRequest request;
    RecordingPrinter printer;
    RecordingSpooler spooler;
    // Has to stay below folder: members are built in the order they are declared, and Events keeps
    // a reference to the folder.
    Events events{folder};
};

// What the default request must write: both pages of XXBBel with the form feed between them, then
// AABTam with its ID line stamped.
const std::string kStampedPrn = "BELMONT\r\nline\r\n\fSECOND\r\nline\r\nTAMPA\r\n" + std::string(20, ' ') +
                                "ID: 7777    3 14:03:09  0127\r\nline\r\n";

}  // namespace

TEST(PrintJobRun, NothingCheckedDoesNothing) {
    JobRig rig;
    for (auto& entry : rig.request.entries) entry.checked = false;
    const PrintOutcome outcome = rig.run();
    EXPECT_EQ(outcome.status, Outcome::NothingToPrint);
    EXPECT_FALSE(outcome.counted);
    EXPECT_TRUE(rig.events.order.empty());
    EXPECT_TRUE(rig.printer.calls.empty());
    EXPECT_TRUE(rig.spooler.sent.empty());
    // With nothing checked the job stops before it creates the print file, so there is nothing to
    // remove either.
    EXPECT_FALSE(rig.folder.exists("Quarnell.PRN"));
}

// A PCL job: counted and stored before the print file, stamped in list order,
// the stream that renderPclJob writes sent raw, both print files removed.
TEST(PrintJobRun, PclJobSendsTheStreamRaw) {
    JobRig rig;
    rig.request.printMode = 7;
    rig.request.legal = true;
    rig.folder.write("expected.PRN", kStampedPrn);
    // Renders the expected stream from the same text. 'G' is the layout code of mode 7, and the
    // file names differ from the job's own, so the job's clean-up leaves them in place for the
    // comparison below.
    renderPclJob(rig.folder.file("expected.PRN"), rig.folder.file("expected.PCL"), 'G', true, false);

    const PrintOutcome outcome = rig.run();
    EXPECT_EQ(outcome.status, Outcome::Printed) << outcome.message;
    EXPECT_TRUE(outcome.counted);
    EXPECT_EQ(outcome.printCount, 127);
    EXPECT_TRUE(outcome.legalPaper);
    // counted only once the printer has the job
    EXPECT_EQ(rig.events.order, (std::vector<std::string>{"written " + kStampedPrn, "store 127"}));
    ASSERT_EQ(rig.spooler.sent.size(), 1u);
    EXPECT_EQ(rig.spooler.sent[0].printer, "Laser");
    EXPECT_EQ(rig.spooler.sent[0].format, DocumentFormat::Raw);
    EXPECT_EQ(rig.spooler.sent[0].bytes, rig.folder.read("expected.PCL"));
    EXPECT_TRUE(rig.printer.calls.empty());
    EXPECT_TRUE(rig.printFilesGone());
}

// A WIN job draws on the canvas; a canvas that writes its document into a file
// has that file sent as a PDF document and removed; one that delivers itself
// sends nothing. The paper shape comes from the canvas, not from the request.
TEST(PrintJobRun, WinJobDrawsAndSendsTheCanvasDocument) {
    for (const bool delivered : {false, true}) {
        JobRig rig;
        rig.request.printMode = 0;
        // A WIN job writes no PCL file of its own, yet one left at that path has to be gone
        // afterwards.
        rig.folder.write("Quarnell.PCL", "left by an earlier failure");
        rig.printer.portraitHeight = 4080;  // legal-shaped
        // With this path set, the recording printer leaves its document in a file there, which the
        // job must send and then remove.
        if (delivered) rig.printer.deliveryPath = rig.folder.file("Quarnell.PDF");

        const PrintOutcome outcome = rig.run();
        EXPECT_EQ(outcome.status, Outcome::Printed) << outcome.message;
        EXPECT_TRUE(outcome.legalPaper);
        EXPECT_EQ(rig.printer.count(test::PrinterCall::Kind::BeginDoc), 1);
        EXPECT_EQ(rig.printer.texts().front().text, "BELMONT");
        EXPECT_TRUE(rig.printFilesGone());
        EXPECT_FALSE(rig.folder.exists("Quarnell.PDF"));
        // Must hold before sent[0] is read below, hence ASSERT and not EXPECT.
        ASSERT_EQ(rig.spooler.sent.size(), delivered ? 1u : 0u);
        if (delivered) {
            EXPECT_EQ(rig.spooler.sent[0].format, DocumentFormat::Pdf);
            EXPECT_EQ(rig.spooler.sent[0].bytes.substr(0, 8), "BELMONT\n");
        }
    }
}

TEST(PrintJobRun, CurrentViewIsNeitherStampedNorCounted) {
    JobRig rig;
    rig.request.source = PrintRequest::Source::CurrentView;
    // AABTam has an ID line late enough to be stamped, so equal text in the log shows that a view
    // is copied as it is. The checked entries of the request play no part.
    rig.request.viewPath = rig.folder.file("AABTam");
    rig.request.printMode = 4;
    const PrintOutcome outcome = rig.run();
    EXPECT_EQ(outcome.status, Outcome::Printed);
    EXPECT_FALSE(outcome.counted);
    EXPECT_EQ(rig.events.order, std::vector<std::string>{"written " + rig.folder.read("AABTam")});
    EXPECT_EQ(rig.spooler.sent.size(), 1u);
}

// Every way a job can end short: the outcome and its sentence, nothing
// half-drawn sent, the print files removed.
TEST(PrintJobRun, FailuresAndCancelsEndTheJobWithTheirSentence) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(JobRig&)> arrange;
        Outcome status;
        std::string message;
        // How many documents reached the spooler. A refused or cancelled one counts too, because
        // the spooler records it before it gives its answer; failures while drawing leave 0.
        std::size_t sent;
    };
    using Spool = SpoolResult::Status;
    const std::vector<Case> cases = {
        {"missing queue", 6,
         [](JobRig& r) {
             r.spooler.answer = {Spool::PrinterMissing, "", "Not Found", ""};
         },
         Outcome::Failed, "There is no printer \"Laser\": Not Found.", 1},
        {"cancelled while sent", 6, [](JobRig& r) { r.spooler.answer.status = Spool::Cancelled; },
         Outcome::Cancelled, "The job for \"Laser\" was cancelled.", 1},
        {"printer refuses the document", 0, [](JobRig& r) { r.printer.failOnBeginDoc = true; },
         Outcome::Failed, "Printing on \"Laser\" failed: Printer is not ready.", 0},
        {"count cannot be stored after the job went", 4, [](JobRig& r) { r.events.failStore = true; },
         Outcome::Failed, "Cannot write file \"count\": Disk full", 1},
        {"print server silent about the paper", 0,
         [](JobRig& r) {
             // The answer about the paper comes before any document exists, so the job fails with
             // nothing sent.
             r.printer.pageAnswer = {Spool::Unreachable, "",
                                     "the print server \"/s\" did not answer for 3 seconds", ""};
         },
         Outcome::Failed,
         "Cannot reach printer \"Laser\": the print server \"/s\" did not answer for 3 seconds.", 0},
        {"PDF delivery refused", 2,
         [](JobRig& r) {
             // Here the drawing succeeds and the spooler refuses the finished file; the file must
             // be removed all the same.
             r.printer.deliveryPath = r.folder.file("Quarnell.PDF");
             r.spooler.answer = {Spool::DocumentRefused, "", "Unsupported document-format", ""};
         },
         Outcome::Failed, "Printer \"Laser\" refused the document: Unsupported document-format.", 1},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so answers, files and log entries of one case cannot reach the
        // next.
        JobRig rig;
        rig.request.printMode = c.mode;
        c.arrange(rig);
        const PrintOutcome outcome = rig.run();
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(rig.spooler.sent.size(), c.sent) << c.name;
        EXPECT_TRUE(rig.printFilesGone()) << c.name;
        EXPECT_FALSE(rig.folder.exists("Quarnell.PDF")) << c.name;
        // a job the printer did not get is not counted
        const bool stored = std::any_of(rig.events.order.begin(), rig.events.order.end(),
                                        [](const std::string& e) { return e.starts_with("store"); });
        // True for one case, the one where the count cannot be stored: the document went out and
        // the attempt to store was logged. With the missing queue, sent is 1 as well, but the
        // printer did not take the job, so no store may appear.
        EXPECT_EQ(stored,
                  c.sent == 1 && c.status != Outcome::Cancelled && c.message.starts_with("Cannot write"))
            << c.name;
    }
}

TEST(PrintJobRun, CancelWhileDrawingSendsNothing) {
    TempFolder folder;
    CancellingPrinter printer;
    printer.deliveryPath = folder.file("Quarnell.PDF");
    RecordingSpooler spooler;
    const PrintOutcome outcome = deliverCanvas(printer, spooler, "", [&] {
        printer.beginDoc();
        printer.newPage();
    });
    EXPECT_EQ(outcome.status, Outcome::Cancelled);
    // The exception names "Office" and the outcome does not: deliverCanvas catches it for its kind
    // and words the sentence itself.
    EXPECT_EQ(outcome.message, "The job for the default printer was cancelled.");
    EXPECT_TRUE(spooler.sent.empty());
}

TEST(PrintFailureText, EachStatusHasItsSentence) {
    using Spool = SpoolResult::Status;
    const std::vector<std::pair<SpoolResult, std::string>> cases = {
        {{Spool::Ok, "Laser", "", ""}, ""},
        {{Spool::Unreachable, "", "the print server \"/run/s\" does not answer (Connection refused)", ""},
         "Cannot reach the default printer: the print server \"/run/s\" does not answer (Connection "
         "refused)."},
        {{Spool::PrinterMissing, "", "No default destination", ""},
         "There is no default printer: No default destination."},
        {{Spool::JobRefused, "Laser", "Printer is stopped.", ""},
         "Printer \"Laser\" refused the job: Printer is stopped."},
        {{Spool::WriteFailed, "Laser", "Broken pipe", ""},
         "Cannot send the job to printer \"Laser\": Broken pipe."},
        {{Spool::NotAccepted, "", "", ""}, "The default printer did not accept the job: no reason given."},
        {{Spool::FileError, "Laser", "No such file or directory", "/p/Quarnell.PCL"},
         "Cannot read \"/p/Quarnell.PCL\" for printer \"Laser\": No such file or directory."},
        {{Spool::Cancelled, "Laser", "", ""}, "The job for \"Laser\" was cancelled."},
    };
    // The status picks the sentence and the detail is set into it. A full stop is added just where
    // the detail has none: "Broken pipe" gets one, "Printer is stopped." keeps its own.
    for (const auto& [result, sentence] : cases) EXPECT_EQ(spoolFailureText(result), sentence);
}
