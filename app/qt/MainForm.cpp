#include "app/qt/MainForm.h"

#include "ui_MainForm.h"

#include "print/PrintModes.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/FittingFont.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"
#include "ui/qt/SpinArrows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

static void initQuarnellResources() {
    Q_INIT_RESOURCE(quarnell);
}

namespace quarnell {

namespace {
TMainForm::MessageHook& messageHook() {
    static TMainForm::MessageHook hook = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, QStringLiteral("Quarnell"), text);
    };
    return hook;
}

// The font of a control; families the system lacks are replaced by fontconfig
// through the style hint.
QFont controlFont(const char* family, int pixelSize, bool bold, QFont::StyleHint hint) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

constexpr int kMenuSpacerWidth = 12;

// A caption as the control shows it: "&" marks the access key and is not drawn.
QString shownCaption(const QString& caption) {
    QString shown = caption;
    return shown.remove(u'&');
}
}  // namespace

void TMainForm::setMessageHook(MessageHook hook) {
    messageHook() = std::move(hook);
}

ProgressHook& TMainForm::progressHook() {
    static ProgressHook hook;
    return hook;
}

void TMainForm::setProgressHook(ProgressHook hook) {
    progressHook() = std::move(hook);
}

void TMainForm::showMessage(const std::string& text) {
    messageHook()(this, QString::fromLocal8Bit(text.c_str()));
}

void TMainForm::askFontsAhead() {
    for (const char* face : {SansFace, FixedFace}) familyInstalled(QString::fromLatin1(face));
    for (const QString& face : sansSubstitutes() + monoSubstitutes()) familyInstalled(face);
}

TMainForm::TMainForm(AppState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), ui_(std::make_unique<Ui::MainForm>()) {
    initQuarnellResources();
    dirtyUp();
}

// The controls with their fonts and connections, built while the start
// decodes the day; then what the start's steps before them left to show.
void TMainForm::buildWindow() {
    applyWindowLook();
    ui_->setupUi(this);
    setUpWindow();
    applyFonts();
    connectControls();
    built_ = true;
    for (const std::function<void()>& show : std::exchange(unshown_, {})) show();
}

void TMainForm::whenBuilt(std::function<void()> show) {
    if (built_) {
        show();
    } else {
        unshown_.push_back(std::move(show));
    }
}

TMainForm::~TMainForm() = default;

ReportListBox* TMainForm::reportList() const {
    return ui_->ReportListBox;
}
MainMemo* TMainForm::viewer() const {
    return ui_->MainMemo;
}

void TMainForm::setUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    centralWidget()->setFixedSize(984, 542);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Spacer items of the menu bar (empty captions): each takes a little room,
    // pushes the next item to the right and does nothing.
    for (QAction* action : ui_->MainMenu->actions()) {
        if (!action->text().isEmpty() || action->menu() != nullptr) continue;
        auto* spacer = new QWidgetAction(ui_->MainMenu);
        spacer->setObjectName(action->objectName());
        auto* room = new QWidget;
        room->setFixedSize(kMenuSpacerWidth, 1);
        spacer->setDefaultWidget(room);
        ui_->MainMenu->insertAction(action, spacer);
        ui_->MainMenu->removeAction(action);
        action->setObjectName(QString());
    }
    QPalette idPalette = ui_->IDlabel->palette();
    idPalette.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    ui_->IDlabel->setPalette(idPalette);
    // The print mode changes by a click on its arrows alone; the empty mouse
    // target never holds the keys either.
    showArrowsOnly(ui_->FontSelect);
    stepOnlyByClicks(ui_->FontSelect);
    ui_->ListBox1->setFocusPolicy(Qt::NoFocus);
    ui_->SpinFont->installEventFilter(this);
    ui_->ListBox1->viewport()->installEventFilter(this);
    ui_->ListBox1->installEventFilter(this);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The window's colours and fonts. Controls the form gives no font of their own
// take its default, "Lucida Console" 12 px in grey; buttons draw their
// captions in ButtonText, labels in WindowText. The window colour is the
// system's inactive-border colour: the palette has no role for it, and its
// light frame colour (Midlight) is the nearest. Set before the controls are
// made, so that each is made with them instead of being changed over after.
void TMainForm::applyWindowLook() {
    const QColor grey(0x80, 0x80, 0x80);
    setFont(controlFont(FixedFace, 12, false, QFont::Monospace));
    QPalette palette = this->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, palette.brush(group, QPalette::Midlight));
    palette.setColor(QPalette::WindowText, grey);
    palette.setColor(QPalette::ButtonText, grey);
    setPalette(palette);
}

// The fonts and colours of the controls that have their own.
void TMainForm::applyFonts() {
    // The menu bar keeps the system's colours.
    QPalette menuPalette = menuBar()->palette();
    const QPalette system = QApplication::palette(menuBar());
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::ButtonText})
            menuPalette.setBrush(group, role, system.brush(group, role));
    menuBar()->setPalette(menuPalette);

    ui_->RaceDate->setFont(controlFont(FixedFace, 21, true, QFont::Monospace));
    ui_->ReportListBox->setFont(controlFont("Courier New", 16, true, QFont::Monospace));
    QPalette listPalette = ui_->ReportListBox->palette();
    listPalette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    ui_->ReportListBox->setPalette(listPalette);
    QPalette memoPalette = ui_->MainMemo->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    memoPalette.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    ui_->MainMemo->setPalette(memoPalette);
    MainMemo::useViewerFont(*ui_->MainMemo, 12);
    // "Lucida Sans" is seldom installed: its substitute is the widest face in
    // which the captions still fit their controls.
    // The two neighbours share one face.
    const QFont checkFont =
        fittingFont({SansFace, sansSubstitutes(), 15, true, 9},
                    {shownCaption(ui_->checkALL->text()), shownCaption(ui_->clearALL->text())},
                    std::min(captionRoom(*ui_->checkALL), captionRoom(*ui_->clearALL)), *ui_->checkALL);
    ui_->checkALL->setFont(checkFont);
    ui_->clearALL->setFont(checkFont);
    ui_->PrintButton->setFont(fittingFont({SansFace, sansSubstitutes(), 23, true, 9},
                                          {shownCaption(ui_->PrintButton->text())},
                                          captionRoom(*ui_->PrintButton), *ui_->PrintButton));
    // Every mode name fits left of the FontSelect arrows, which cover the label's end.
    QStringList modeNames;
    for (const std::string& name : PrintModeNames) {
        QString shown = fromCp437(name);
        while (shown.endsWith(u' ')) shown.chop(1);  // the padding runs under the arrows unseen
        modeNames << shown;
    }
    ui_->SpinFont->setFont(fittingFont({SansFace, sansSubstitutes(), 15, true, 9}, modeNames,
                                       ui_->FontSelect->x() - ui_->SpinFont->x(), *ui_->SpinFont));
    ui_->IDlabel->setFont(controlFont(FixedFace, 16, true, QFont::Monospace));
    ui_->PrintCounter->setFont(controlFont("Small Fonts", 9, true, QFont::SansSerif));
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->RaceDate, ui_->checkALL, ui_->clearALL,
                                                      ui_->PrintButton, ui_->SpinFont, ui_->IDlabel}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::ButtonText, Qt::black);
        w->setPalette(p);
    }
}

// Shows "  " + id + "  " in IDlabel at its bold 16 px, or smaller down to
// 10 px until it fits; a longer id is cut with "…" and shows whole as the
// label's tooltip. The label keeps its place and size.
void TMainForm::showInstallationId(const std::string& id) {
    const QString text = fromCp437("  " + id + "  ");
    const int room = captionRoom(*ui_->IDlabel);
    const QFont font = fittingFont({FixedFace, monoSubstitutes(), 16, true, 10}, {text}, room, *ui_->IDlabel);
    ui_->IDlabel->setFont(font);
    const QString shown = ui_->IDlabel->fontMetrics().elidedText(text, Qt::ElideRight, room);
    ui_->IDlabel->setText(shown);
    ui_->IDlabel->setToolTip(shown == text ? QString() : fromCp437(id));
}

// The first paint makes a font engine for each control's font, some
// milliseconds of work. Made at the first turn of the event loop after the
// show, while the window server is still mapping the window, the paint finds
// them made; after the paint the same calls find them in Qt's cache.
void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (std::exchange(shownOnce_, true)) return;
    QMetaObject::invokeMethod(
        this, [this] { loadControlFonts(); }, Qt::QueuedConnection);
}

void TMainForm::loadControlFonts() const {
    for (const QWidget* control : findChildren<QWidget*>())
        if (control->isVisible()) (void)QFontMetrics(control->font()).height();
}

void TMainForm::connectControls() {
    // After a click on any of the window's buttons or the mode arrows the keys
    // go to the report list again, as after the editor; connected first, so
    // that a command's own dialogs hand the focus back to the list.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             ui_->checkALL, ui_->clearALL, ui_->PrintButton, ui_->PrintSimo, ui_->options, ui_->SaveButton,
             ui_->LoadButton, ui_->UpdateButton})
        connect(button, &QAbstractButton::clicked, this, &TMainForm::focusReportList);
    connect(ui_->FontSelect, &QSpinBox::valueChanged, this, &TMainForm::focusReportList);
    ReportListBox* list = ui_->ReportListBox;
    connect(list, &ReportListBox::reportSelected, this, &TMainForm::reportBoxClick);
    connect(list, &ReportListBox::backspacePressed, this, &TMainForm::backspaceStep);
    connect(ui_->checkALL, &QPushButton::clicked, this, &TMainForm::checkAllClick);
    connect(ui_->clearALL, &QPushButton::clicked, this, &TMainForm::clearAllClick);
    connect(ui_->N1, &QMenu::aboutToShow, this, &TMainForm::wtfClick);
    connect(ui_->AReport, &QAction::triggered, this, &TMainForm::wtfClickA);
    connect(ui_->EReport, &QAction::triggered, this, &TMainForm::wtfClickE);

    connect(ui_->PrintButton, &QPushButton::clicked, this, &TMainForm::printButtonClicked);
    connect(ui_->FontSelect, &QSpinBox::valueChanged, this, &TMainForm::fontSelectClicked);
    connect(ui_->test1, &QAction::triggered, this, &TMainForm::printCurrentViewClicked);
    connect(ui_->PrintSimo, &QPushButton::clicked, this, &TMainForm::printSimoClicked);
    connect(ui_->options, &QPushButton::clicked, this, &TMainForm::scheduleOptionsClicked);
    connect(ui_->FileMenuSave, &QAction::triggered, this, &TMainForm::archiveSaveClicked);
    connect(ui_->SaveButton, &QPushButton::clicked, this, &TMainForm::archiveSaveClicked);
    connect(ui_->FileMenuLoad, &QAction::triggered, this, &TMainForm::archiveLoadClicked);
    connect(ui_->LoadButton, &QPushButton::clicked, this, &TMainForm::archiveLoadClicked);
    connect(ui_->MenuEdit, &QAction::triggered, this, &TMainForm::scratchClicked);
    connect(ui_->OptionsMenu, &QAction::triggered, this, &TMainForm::optionsMenuClicked);
    connect(ui_->PreviewPrintJob, &QAction::triggered, this,
            [this] { emit previewClicked(PreviewSource::PrintJob); });
    connect(ui_->PreviewCurrentView, &QAction::triggered, this,
            [this] { emit previewClicked(PreviewSource::CurrentView); });
    connect(ui_->PreviewSchedule, &QAction::triggered, this,
            [this] { emit previewClicked(PreviewSource::Schedule); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->SpinFont) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            focusReportList();
            emit spinFontClicked();
            return true;
        }
    } else if (watched == ui_->ListBox1->viewport() || watched == ui_->ListBox1) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            listBox1MouseDown();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            listBox1MouseUp();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quarnell
