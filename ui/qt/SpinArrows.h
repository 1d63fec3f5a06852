#pragma once
// Up-down controls that show only their arrows: the number stands in a panel
// beside them (the options dialog, the schedule options).
class QSpinBox;

namespace quarnell {

// Hides the box's text field and makes it read-only, so only the arrows show
// and the value changes only through them.
void showArrowsOnly(QSpinBox* box);

}  // namespace quarnell
