// The program's style draws what the platform's own style draws: the menu
// bar's overflow icon, loaded only when first drawn, is the style's own image;
// every other icon comes from the style as it is.
#include "ui/qt/ProgramStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace quarnell;

class ProgramStyleTest : public QObject {
    Q_OBJECT
private slots:
    void iconsAreTheStylesOwn() {
        ProgramStyle program;
        const std::unique_ptr<QStyle> own(QStyleFactory::create(program.baseStyle()->name()));
        QVERIFY(own != nullptr);
        const struct {
            QStyle::StandardPixmap icon;
            const char* what;
        } cases[] = {
            {QStyle::SP_ToolBarHorizontalExtensionButton, "the overflow button, loaded when drawn"},
            {QStyle::SP_ToolBarVerticalExtensionButton, "passed on"},
            {QStyle::SP_MessageBoxWarning, "passed on"},
        };
        for (const auto& c : cases) {
            const QIcon shown = program.standardIcon(c.icon);
            const QIcon expected = own->standardIcon(c.icon);
            QVERIFY2(!shown.isNull(), c.what);
            for (const int size : {16, 32}) {
                QCOMPARE(shown.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
                QCOMPARE(shown.pixmap(size).toImage(), expected.pixmap(size).toImage());
            }
        }
    }

    // The menu bar made under the program's style has its overflow button's icon.
    void menuBarOverflowButtonHasItsIcon() {
        const QString platformStyle = QApplication::style()->name();
        QApplication::setStyle(new ProgramStyle);
        QMainWindow window;
        auto* bar = new QMenuBar(&window);
        auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow != nullptr);
        const std::unique_ptr<QStyle> own(QStyleFactory::create(platformStyle));
        QVERIFY(own != nullptr);
        const QIcon expected = own->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QCOMPARE(overflow->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    }
};

QTEST_MAIN(ProgramStyleTest)
#include "ui_programstyle_test.moc"
