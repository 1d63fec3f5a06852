#pragma once
// The program's style: the platform's own style, unchanged, except that the
// icon of the menu bar's overflow button ("»", shown only when the menu bar
// is too narrow for its items) is loaded from the style when it is first
// drawn. Loading it at once would read an image file and look through the
// image plugins while the main window is being built, for a button the window
// never shows at its fixed width.
#include <QProxyStyle>

namespace quarnell {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() = default;  // over the platform's own style
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quarnell
