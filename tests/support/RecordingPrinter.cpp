/*
 * Keeps a printer's calls in one ordered list and answers page and name queries from its public
 * settings. A document must be opened with beginDoc() before newPage(), textOut() or endDoc(),
 * which throw PrinterError otherwise, while fonts and orientation may be set at any time. texts()
 * replays the list to work out the font and sheet of each drawn text, and endDoc() uses that
 * replay for the delivery file.
 */
#include "tests/support/RecordingPrinter.h"

#include <fstream>

namespace quarnell::test {

namespace {
PrinterCall callOf(PrinterCall::Kind kind) {
    PrinterCall call;
    call.kind = kind;
    return call;
}
}  // namespace

RecordingPrinter::RecordingPrinter(int width, int height) : portraitWidth(width), portraitHeight(height) {}

std::string RecordingPrinter::currentPrinterName() const {
    // An index outside the list, such as the initial -1, falls back to the default name.
    if (index >= 0 && index < static_cast<int>(names.size())) return names[static_cast<size_t>(index)];
    return defaultName;
}

void RecordingPrinter::setOrientation(Orientation o) {
    orientation_ = o;
    PrinterCall call;
    call.kind = PrinterCall::Kind::SetOrientation;
    call.orientation = o;
    calls.push_back(call);
}

int RecordingPrinter::pageWidth() const {
    // A 2400 by 3150 portrait page is 3150 wide and 2400 high in landscape.
    return orientation_ == Orientation::Portrait ? portraitWidth : portraitHeight;
}

int RecordingPrinter::pageHeight() const {
    return orientation_ == Orientation::Portrait ? portraitHeight : portraitWidth;
}

void RecordingPrinter::beginDoc() {
    // Both checks come before any change, so a refused start records nothing and leaves the
    // document state as it was.
    if (failOnBeginDoc) throw PrinterError("Printer is not ready");
    if (inDoc_) throw PrinterError("Printing in progress");
    inDoc_ = true;
    calls.push_back(callOf(PrinterCall::Kind::BeginDoc));
}

void RecordingPrinter::newPage() {
    if (!inDoc_) throw PrinterError("Printer is not printing");
    calls.push_back(callOf(PrinterCall::Kind::NewPage));
}

void RecordingPrinter::endDoc() {
    if (!inDoc_) throw PrinterError("Printer is not printing");
    // The document is closed and recorded before the file is written, so after a failed delivery
    // inDocument() is already false.
    inDoc_ = false;
    calls.push_back(callOf(PrinterCall::Kind::EndDoc));
    if (deliveryPath.empty()) return;
    std::ofstream out(deliveryPath, std::ios::binary | std::ios::trunc);
    for (const DrawnText& drawn : texts()) out << drawn.text << '\n';
    // Flushing pushes buffered bytes out now, so a failed open or write is reported here and not
    // lost in the stream's destructor.
    if (!out.flush()) throw PrinterError("cannot write \"" + deliveryPath + "\"");
}

void RecordingPrinter::setFont(const FontSpec& font) {
    PrinterCall call;
    call.kind = PrinterCall::Kind::SetFont;
    call.font = font;
    calls.push_back(call);
}

void RecordingPrinter::textOut(int x, int y, const std::string& text) {
    if (!inDoc_) throw PrinterError("Printer is not printing");
    PrinterCall call;
    call.kind = PrinterCall::Kind::TextOut;
    call.x = x;
    call.y = y;
    call.text = text;
    calls.push_back(call);
}

std::vector<DrawnText> RecordingPrinter::texts() const {
    std::vector<DrawnText> out;
    // The font carries over from one document to the next, and one set before beginDoc() counts
    // too; the sheet restarts at 0 with each BeginDoc.
    FontSpec font;
    int sheet = 0;
    for (const auto& call : calls) {
        switch (call.kind) {
            case PrinterCall::Kind::BeginDoc: sheet = 0; break;
            case PrinterCall::Kind::NewPage: ++sheet; break;
            case PrinterCall::Kind::SetFont: font = call.font; break;
            case PrinterCall::Kind::TextOut: out.push_back({call.x, call.y, call.text, font, sheet}); break;
            default: break;
        }
    }
    return out;
}

int RecordingPrinter::count(PrinterCall::Kind kind) const {
    int n = 0;
    for (const auto& call : calls)
        if (call.kind == kind) ++n;
    return n;
}

}  // namespace quarnell::test
