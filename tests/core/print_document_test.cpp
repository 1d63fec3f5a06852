/*
 * Pins down how printDocument brackets a body between beginDoc and endDoc. Once the document has
 * begun, endDoc is called even when the body throws, and the body's error wins over one from
 * endDoc. If beginDoc fails, neither the body nor endDoc runs.
 */
#include "print/PrinterDocument.h"

#include "tests/support/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace quarnell;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;
using Kind = quarnell::test::PrinterCall::Kind;

namespace {

// A printer whose endDoc fails after recording it.
class FailingEndPrinter : public RecordingPrinter {
public:
    void endDoc() override {
        // The base call comes first, so the EndDoc is in the record before the exception leaves.
        RecordingPrinter::endDoc();
        throw PrinterError("end failed");
    }
};

std::vector<Kind> kinds(const RecordingPrinter& printer) {
    std::vector<Kind> result;
    for (const PrinterCall& call : printer.calls) result.push_back(call.kind);
    return result;
}

}  // namespace

TEST(PrintDocument, TheBodyRunsBetweenBeginAndEnd) {
    RecordingPrinter printer;
    printDocument(printer, [&] { printer.textOut(1, 2, "X"); });
    EXPECT_EQ(kinds(printer), (std::vector<Kind>{Kind::BeginDoc, Kind::TextOut, Kind::EndDoc}));
    EXPECT_FALSE(printer.inDocument());
}

TEST(PrintDocument, AFailingBodyStillEndsTheDocumentAndItsErrorIsReported) {
    RecordingPrinter printer;
    EXPECT_THROW(printDocument(printer, [] { throw std::logic_error("body failed"); }), std::logic_error);
    EXPECT_EQ(kinds(printer), (std::vector<Kind>{Kind::BeginDoc, Kind::EndDoc}));
    EXPECT_FALSE(printer.inDocument());

    FailingEndPrinter failingEnd;
    try {
        printDocument(failingEnd, [] { throw std::logic_error("body failed"); });
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "body failed");  // the first error, not the endDoc one
    }
    // Checked before the next statement, which reuses this printer and adds a second EndDoc.
    EXPECT_EQ(failingEnd.count(Kind::EndDoc), 1);
    // The empty body cannot fail, so there is no earlier error to hide the one from endDoc.
    EXPECT_THROW(printDocument(failingEnd, [] {}), PrinterError);  // a lone endDoc failure shows
}

TEST(PrintDocument, AFailingBeginRunsNothingElse) {
    RecordingPrinter printer;
    printer.failOnBeginDoc = true;
    bool ran = false;
    EXPECT_THROW(printDocument(printer, [&] { ran = true; }), PrinterError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(printer.count(Kind::EndDoc), 0);
}
