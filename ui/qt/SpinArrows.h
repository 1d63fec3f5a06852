#pragma once
// Up-down controls that show only their arrows: the number or the name stands
// beside them (the options dialog, the schedule options, the print mode).
class QSpinBox;

namespace quarnell {

// Hides the box's text field and makes it read-only, so only the arrows show
// and the value changes only through them.
void showArrowsOnly(QSpinBox* box);

// The box's whole face is its two arrows: the upper half steps up, the lower
// half down, each drawn as a button that fills its half (a large up-down,
// whose arrows would otherwise be a sliver at its edge beside an empty field).
void showArrowsAsFace(QSpinBox* box);

// Only a mouse click on an arrow steps the box: it never takes the keyboard
// focus, and keys and the mouse wheel that reach it anyway change nothing.
// (The print mode: a key meant for the report list must never change what
// PRINT prints.)
void stepOnlyByClicks(QSpinBox* box);

}  // namespace quarnell
