/*
 * Turns printer calls into byte records appended to a temporary file, and turns those records back
 * into calls or into the contents of one sheet. Recording also keeps the current orientation, font
 * and open-document flag in memory, so page sizes are answered and each sheet's starting state
 * noted without reading the file. CallReader walks a range of the file: one sheet's range for
 * display, the whole of it for a replay. The fields of a record must be written and read in the
 * same order, because only lengths, not separators, mark where things end.
 */
#include "print/CanvasSheets.h"

#include "io/DraftFile.h"
#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "io/SpillFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quarnell {

// The file holds one record a call: the kind's byte, then for an orientation
// its byte, for a font the name's length (4 bytes), the name, the size (4)
// and the bold byte, for a text x and y (4 each), the length (4) and the
// bytes. Numbers are in the machine's own order: the file lives only as long
// as the object.
namespace {

// The least asked for in one file read, unless less remains, so that many small fields share a
// read.
constexpr std::size_t kReadPiece = 64 * 1024;

// Signed values pass through unchanged: an x of -5 is stored as 4294967291 and becomes -5 again
// when the reader casts it to int.
void put32(std::string& out, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

// Copied with memcpy because a number can start at any byte of the buffer, aligned or not.
std::uint32_t get32(const char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

}  // namespace

CanvasSheets::CanvasSheets(int portraitWidth, int portraitHeight, int dotsPerInch, Orientation start)
    : portraitWidth_(portraitWidth),
      portraitHeight_(portraitHeight),
      dotsPerInch_(dotsPerInch),
      orientation_(start) {}

// Defined here, where SpillFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CanvasSheets::~CanvasSheets() = default;

void CanvasSheets::record(Call::Kind kind, std::string_view payload) {
    if (!calls_) calls_ = SpillFile::create(draftFolder(), CanvasDraftPrefix, CanvasCallsSuffix);
    const char byte = static_cast<char>(kind);
    calls_->append(std::string_view(&byte, 1));
    calls_->append(payload);
}

// Also the offset at which the next record will start; 0 while there is no file.
std::uint64_t CanvasSheets::recorded() const {
    return calls_ ? calls_->size() : 0;
}

// Searches from the newest font back. With three fonts and a match on the last, rend() - found is
// 3, giving index 2. Indexes stay valid because fonts are only ever appended.
std::uint32_t CanvasSheets::fontIndex(const FontSpec& font) {
    const auto found = std::find(fonts_.rbegin(), fonts_.rend(), font);
    if (found != fonts_.rend()) return static_cast<std::uint32_t>(fonts_.rend() - found - 1);
    fonts_.push_back(font);
    return static_cast<std::uint32_t>(fonts_.size() - 1);
}

// The member changes only after the record is written, so a failed write leaves the old
// orientation. A sheet already begun keeps the orientation it started with.
void CanvasSheets::setOrientation(Orientation orientation) {
    const char byte = static_cast<char>(orientation);
    record(Call::Kind::Orientation, std::string_view(&byte, 1));
    orientation_ = orientation;
}

int CanvasSheets::pageWidth() const {
    return orientation_ == Orientation::Portrait ? portraitWidth_ : portraitHeight_;
}

int CanvasSheets::pageHeight() const {
    return orientation_ == Orientation::Portrait ? portraitHeight_ : portraitWidth_;
}

void CanvasSheets::beginDoc() {
    if (inDoc_) throw PrinterError("A print job is already open.");
    // Taken before recording, so the offset points at the BeginDoc record itself, which sheet()
    // reads first and drops. The sheet is added only once that record is written.
    const SheetStart start{recorded(), fontIndex(font_), orientation_};
    record(Call::Kind::BeginDoc);
    sheets_.push_back(start);
    inDoc_ = true;
}

void CanvasSheets::newPage() {
    if (!inDoc_) throw PrinterError("No print job is open.");
    const SheetStart start{recorded(), fontIndex(font_), orientation_};
    record(Call::Kind::NewPage);
    sheets_.push_back(start);
}

void CanvasSheets::endDoc() {
    if (!inDoc_) throw PrinterError("No print job is open.");
    record(Call::Kind::EndDoc);
    inDoc_ = false;
}

// Allowed outside a document too, unlike textOut; a font set before beginDoc is the one the first
// sheet starts with.
void CanvasSheets::setFont(const FontSpec& font) {
    std::string payload;
    put32(payload, static_cast<std::uint32_t>(font.name.size()));
    payload += font.name;
    put32(payload, static_cast<std::uint32_t>(font.sizePoints));
    payload += font.bold ? '\1' : '\0';
    record(Call::Kind::Font, payload);
    font_ = font;
}

void CanvasSheets::textOut(int x, int y, const std::string& text) {
    if (!inDoc_) throw PrinterError("No print job is open.");
    std::string payload;
    // 12 is the three 4-byte numbers before the text; "AB" makes a 14-byte payload, 15 bytes with
    // the kind.
    payload.reserve(12 + text.size());
    put32(payload, static_cast<std::uint32_t>(x));
    put32(payload, static_cast<std::uint32_t>(y));
    put32(payload, static_cast<std::uint32_t>(text.size()));
    payload += text;
    record(Call::Kind::Text, payload);
}

Orientation CanvasSheets::sheetOrientation(int index) const {
    if (index < 0 || index >= sheetCount()) throw std::out_of_range("no sheet " + std::to_string(index));
    return sheets_[static_cast<std::size_t>(index)].orientation;
}

CanvasSheets::Sheet CanvasSheets::sheet(int index) const {
    if (index < 0 || index >= sheetCount()) throw std::out_of_range("no sheet " + std::to_string(index));
    const auto k = static_cast<std::size_t>(index);
    const SheetStart& start = sheets_[k];
    Sheet sheet;
    sheet.orientation = start.orientation;
    const bool portrait = sheet.orientation == Orientation::Portrait;
    sheet.width = portrait ? portraitWidth_ : portraitHeight_;
    sheet.height = portrait ? portraitHeight_ : portraitWidth_;
    const std::uint64_t end = k + 1 < sheets_.size() ? sheets_[k + 1].offset : recorded();
    CallReader reader(*this, start.offset, end);
    Call call;
    // The font may have been set on an earlier sheet, outside the range read here, so it comes
    // from the sheet's start.
    call.text.font = fonts_[start.font];
    reader.next(call);  // the sheet's own BeginDoc or NewPage
    while (reader.next(call)) {
        // Calls after EndDoc, such as a font set before another document, belong to no sheet.
        if (call.kind == Call::Kind::NewPage || call.kind == Call::Kind::EndDoc) break;
        if (call.kind == Call::Kind::Font) call.text.font = call.font;
        if (call.kind == Call::Kind::Text) sheet.texts.push_back(call.text);
    }
    return sheet;
}

CanvasSheets::CallReader::CallReader(const CanvasSheets& sheets, std::uint64_t from, std::uint64_t to)
    : sheets_(sheets), next_(from), end_(to) {}

// The pointer holds only until the next take(), which may shift or reallocate the buffer, so
// callers copy the bytes at once.
const char* CanvasSheets::CallReader::take(std::size_t count) {
    if (buffer_.size() - at_ < count) {
        buffer_.erase(0, at_);
        at_ = 0;
        // With 10 bytes left, a 300-byte text asks for 65536 bytes and a 100000-byte text for
        // 99990; the next line cuts either to what remains before end_.
        const std::uint64_t want = std::max<std::uint64_t>(count - buffer_.size(), kReadPiece);
        const auto piece = static_cast<std::size_t>(std::min(want, end_ - next_));
        if (piece > 0) buffer_ += sheets_.calls_->read(next_, piece);
        next_ += piece;
        if (buffer_.size() < count)
            throwFileError("Cannot read", sheets_.calls_->path(), "a recorded call is cut short");
    }
    const char* bytes = buffer_.data() + at_;
    at_ += count;
    return bytes;
}

bool CanvasSheets::CallReader::next(Call& call) {
    // The end is reached only when the buffer is used up and the file range is fully read.
    if (at_ == buffer_.size() && next_ >= end_) return false;
    call.kind = static_cast<Call::Kind>(*take(1));
    switch (call.kind) {
        case Call::Kind::Orientation: call.orientation = static_cast<Orientation>(*take(1)); break;
        case Call::Kind::BeginDoc:
        case Call::Kind::NewPage:
        case Call::Kind::EndDoc: break;
        case Call::Kind::Font: {
            const std::uint32_t length = get32(take(4));
            call.font.name.assign(take(length), length);
            call.font.sizePoints = static_cast<int>(get32(take(4)));
            call.font.bold = *take(1) != '\0';
            break;
        }
        case Call::Kind::Text: {
            call.text.x = static_cast<int>(get32(take(4)));
            call.text.y = static_cast<int>(get32(take(4)));
            const std::uint32_t length = get32(take(4));
            call.text.text.assign(take(length), length);
            break;
        }
    }
    return true;
}

// The text's own font is not passed on: the target already has it from the Font calls replayed
// before.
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
