#pragma once
// Fonts for the window's captions. The faces the form names ("Lucida Sans",
// "Lucida Console", ...) are often missing; a missing face is replaced by the
// first installed substitute in which every caption the control shows fits,
// and where none fits at the stated size the size goes down until one does.
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace quarnell {

struct CaptionFont {
    const char* family;       // the face the form names
    QStringList substitutes;  // tried in order when the face is missing
    int pixelSize;            // the stated size
    bool bold;
    int minPixelSize;  // never smaller than this, even if a caption still does not fit
};

// The font for captions `texts` in a room `room` pixels wide on `control`:
// the stated face where it is installed, else the chosen substitute. The
// captions are measured as the control will draw them, with what it takes
// from its parent's font (such as the style hint), so that the measuring and
// the drawing share one font engine.
QFont fittingFont(const CaptionFont& spec, const QStringList& texts, int room, const QWidget& control);

// Whether every text fits `room` pixels across at font.
bool captionsFit(const QFont& font, const QStringList& texts, int room);

// The pixels across that a control's caption may take: a push button's
// contents less its margins, a label's contents rectangle.
int captionRoom(const QWidget& control);

// Whether the face is installed. A face missing from the font database's
// list is asked through fontconfig's whole substitution; the answer is kept
// for the run, so each face is asked for once. Safe on any thread.
bool familyInstalled(const QString& family);

// The faces the forms name for their captions and for their fixed-pitch
// text, each named here once.
inline constexpr const char* SansFace = "Lucida Sans";
inline constexpr const char* FixedFace = "Lucida Console";

// The substitutes for the form's sans faces, widest first, and for its
// fixed-pitch faces.
QStringList sansSubstitutes();
QStringList monoSubstitutes();

}  // namespace quarnell
