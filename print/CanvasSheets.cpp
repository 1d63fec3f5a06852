#include "print/CanvasSheets.h"

#include <stdexcept>

namespace quarnell {

CanvasSheets::CanvasSheets(int portraitWidth, int portraitHeight, int dotsPerInch, Orientation start)
    : portraitWidth_(portraitWidth),
      portraitHeight_(portraitHeight),
      dotsPerInch_(dotsPerInch),
      orientation_(start) {}

void CanvasSheets::setOrientation(Orientation orientation) {
    orientation_ = orientation;
    Call call{Call::Kind::Orientation};
    call.orientation = orientation;
    calls_.push_back(std::move(call));
}

int CanvasSheets::pageWidth() const {
    return orientation_ == Orientation::Portrait ? portraitWidth_ : portraitHeight_;
}

int CanvasSheets::pageHeight() const {
    return orientation_ == Orientation::Portrait ? portraitHeight_ : portraitWidth_;
}

void CanvasSheets::beginDoc() {
    if (inDoc_) throw PrinterError("A print job is already open.");
    inDoc_ = true;
    sheetStarts_.push_back(calls_.size());
    sheetOrientations_.push_back(orientation_);
    calls_.push_back(Call{Call::Kind::BeginDoc});
}

void CanvasSheets::newPage() {
    if (!inDoc_) throw PrinterError("No print job is open.");
    sheetStarts_.push_back(calls_.size());
    sheetOrientations_.push_back(orientation_);
    calls_.push_back(Call{Call::Kind::NewPage});
}

void CanvasSheets::endDoc() {
    if (!inDoc_) throw PrinterError("No print job is open.");
    inDoc_ = false;
    calls_.push_back(Call{Call::Kind::EndDoc});
}

void CanvasSheets::setFont(const FontSpec& font) {
    font_ = font;
    Call call{Call::Kind::Font};
    call.font = font;
    calls_.push_back(std::move(call));
}

void CanvasSheets::textOut(int x, int y, const std::string& text) {
    if (!inDoc_) throw PrinterError("No print job is open.");
    Call call{Call::Kind::Text};
    call.text = Text{x, y, text, font_};
    calls_.push_back(std::move(call));
}

CanvasSheets::Sheet CanvasSheets::sheet(int index) const {
    if (index < 0 || index >= sheetCount()) throw std::out_of_range("no sheet " + std::to_string(index));
    Sheet sheet;
    const std::size_t start = sheetStarts_[static_cast<std::size_t>(index)];
    sheet.orientation = sheetOrientations_[static_cast<std::size_t>(index)];
    const bool portrait = sheet.orientation == Orientation::Portrait;
    sheet.width = portrait ? portraitWidth_ : portraitHeight_;
    sheet.height = portrait ? portraitHeight_ : portraitWidth_;
    for (std::size_t k = start + 1; k < calls_.size(); ++k) {
        const Call& call = calls_[k];
        if (call.kind == Call::Kind::NewPage || call.kind == Call::Kind::EndDoc) break;
        if (call.kind == Call::Kind::Text) sheet.texts.push_back(call.text);
    }
    return sheet;
}

void CanvasSheets::replayCall(Printer& target, const Call& call) const {
    switch (call.kind) {
        case Call::Kind::Orientation: target.setOrientation(call.orientation); break;
        case Call::Kind::BeginDoc: target.beginDoc(); break;
        case Call::Kind::NewPage: target.newPage(); break;
        case Call::Kind::EndDoc: target.endDoc(); break;
        case Call::Kind::Font: target.setFont(call.font); break;
        case Call::Kind::Text: target.textOut(call.text.x, call.text.y, call.text.text); break;
    }
}

}  // namespace quarnell
