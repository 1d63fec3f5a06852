#include "print/qt/PrinterXForm.h"

#include "ui_PrinterXForm.h"

#include "print/PrinterAddress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace quarnell {

namespace {
constexpr int kLeft = 302;
constexpr int kTop = 199;
constexpr int kListPollMs = 100;

// Selects button `index` of an exclusive group, or none when index is out of
// range (-1: the system's default printer, which has no item).
void selectInGroup(QButtonGroup& group, int index) {
    if (QAbstractButton* button = group.button(index)) {
        button->setChecked(true);
        return;
    }
    group.setExclusive(false);
    for (QAbstractButton* b : group.buttons()) b->setChecked(false);
    group.setExclusive(true);
}
}  // namespace

TPrinterXForm::TPrinterXForm(PrinterChoice& printer, QWidget* parent)
    : QDialog(parent), printer_(printer), ui_(std::make_unique<Ui::TPrinterXForm>()) {
    ui_->setupUi(this);
    setFixedSize(size());
    move(kLeft, kTop);  // its own place on the screen, not centred over the main window

    printerGroup_ = new QButtonGroup(this);
    listStatus_ = new QLabel(ui_->PrinterItems);
    listStatus_->setObjectName(QStringLiteral("PrinterListStatus"));
    listStatus_->setWordWrap(true);
    ui_->PrinterItemsLayout->addWidget(listStatus_);
    ui_->PrinterItemsLayout->addStretch();
    listPoll_ = new QTimer(this);
    listPoll_->setInterval(kListPollMs);
    connect(listPoll_, &QTimer::timeout, this, &TPrinterXForm::fillPrinterList);
    fillPrinterList();

    darknessGroup_ = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* button :
         {ui_->DarknessLight, ui_->DarknessMedium, ui_->DarknessDark, ui_->DarknessExtraDark}) {
        button->setAutoExclusive(false);
        darknessGroup_->addButton(button, id++);
    }
    selectInGroup(*darknessGroup_, -1);

    appliedPrinterIndex_ = printer_.printerIndex();
    selectInGroup(*printerGroup_, currentPrinterItem());
    connect(ui_->SelectOK, &QPushButton::clicked, this, &TPrinterXForm::selectOkClick);
}

TPrinterXForm::~TPrinterXForm() = default;

bool TPrinterXForm::legalChecked() const {
    return ui_->LegalBox->isChecked();
}
bool TPrinterXForm::duplexChecked() const {
    return ui_->DuplexBox->isChecked();
}
int TPrinterXForm::appliedPrinterIndex() const {
    return appliedPrinterIndex_;
}
int TPrinterXForm::darknessIndex() const {
    return darknessGroup_->checkedId();
}

std::string TPrinterXForm::printerAddress() const {
    return appliedAddress_.toStdString();
}

void TPrinterXForm::selectOkClick() {
    // An address that cannot be used is said at once, and the dialog stays.
    const QString address = ui_->PrinterAddress->text().trimmed();
    if (!address.isEmpty()) {
        std::string error;
        if (!parsePrinterAddress(address.toStdString(), error)) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
            ui_->PrinterAddress->setFocus();
            return;
        }
    }
    appliedAddress_ = address;
    appliedPrinterIndex_ = printerGroup_->checkedId();  // -1 when none is selected
    printer_.setPrinterIndex(appliedPrinterIndex_);
    accept();
}

void TPrinterXForm::done(int result) {
    // A printer chosen without OK is undone; the check boxes keep their state.
    selectInGroup(*printerGroup_, currentPrinterItem());
    ui_->PrinterAddress->setText(appliedAddress_);
    QDialog::done(result);
}

void TPrinterXForm::showEvent(QShowEvent* event) {
    // The printer set-up dialog of the WIN modes may have chosen another one meanwhile.
    appliedPrinterIndex_ = printer_.printerIndex();
    selectInGroup(*printerGroup_, currentPrinterItem());
    // A server that did not answer is asked again; the dialog opens at once.
    printer_.askPrinterList();
    fillPrinterList();
    QDialog::showEvent(event);
}

void TPrinterXForm::hideEvent(QHideEvent* event) {
    listPoll_->stop();
    QDialog::hideEvent(event);
}

void TPrinterXForm::fillPrinterList() {
    if (!printerGroup_->buttons().isEmpty()) return;  // filled once per run
    if (!printer_.printerListKnown()) {
        const std::string problem = printer_.printerListProblem();
        listStatus_->setText(problem.empty() ? QStringLiteral("Asking the print server for its printers ...")
                                             : QString::fromStdString("No printer list: " + problem + "."));
        listStatus_->show();
        if (problem.empty() && isVisible())
            listPoll_->start();
        else
            listPoll_->stop();
        return;
    }
    listPoll_->stop();
    const std::vector<std::string> names = printer_.printerNames();
    listStatus_->setText(names.empty() ? QStringLiteral("The print server has no printer.") : QString());
    listStatus_->setVisible(names.empty());
    for (size_t i = 0; i < names.size(); ++i) {
        // A "&" in a queue name is shown as itself, not taken for a shortcut mark.
        const QString label = QString::fromStdString(names[i]).replace(u'&', QStringLiteral("&&"));
        auto* button = new QRadioButton(label, ui_->PrinterItems);
        button->setObjectName(QStringLiteral("PrinterList%1").arg(i));
        ui_->PrinterItemsLayout->insertWidget(static_cast<int>(i), button);
        printerGroup_->addButton(button, static_cast<int>(i));
    }
    selectInGroup(*printerGroup_, currentPrinterItem());
}

int TPrinterXForm::currentPrinterItem() const {
    if (appliedPrinterIndex_ >= 0) return appliedPrinterIndex_;
    const std::vector<std::string> names = printer_.printerNames();
    const auto found = std::find(names.begin(), names.end(), printer_.currentPrinterName());
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void TPrinterXForm::setDuplexOffered(bool offered) {
    ui_->DuplexBox->setVisible(offered);
}

}  // namespace quarnell
