#pragma once
// The print commands of the main window: choosing the print mode (FontSelect),
// the printer options (SpinFont), the print job of the checked reports
// (PrintButton) and printing the current view only.
//
// Every command runs on the GUI thread, and every job under a modal progress
// dialog with Cancel, so a long job or a hung print server never freezes the
// window without a word: the raw spooling of a PCL job runs on a worker
// thread, the WIN modes draw through a ProgressPrinter. While a job runs
// (AppState::printJobRunning) the print commands ignore a second one.
#include "app/AppState.h"
#include "print/Printer.h"
#include "print/RawSpooler.h"

#include <QObject>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace quarnell {

class MainView;
class TPrinterXForm;

class PrintController : public QObject {
    Q_OBJECT
public:
    // The local time of the stamp, asked once per job.
    using Clock = std::function<std::tm()>;
    // Stores PrintCount so that it survives a restart; throws FileError.
    using CountStore = std::function<void(std::uint16_t count)>;
    // Runs the printer set-up dialog of the WIN modes.
    using SetupDialog = std::function<void()>;

    // All references must outlive the controller. storeCount defaults to the
    // installation's count file (Exec/Quarnell.CNT under state.baseFolder).
    PrintController(AppState& state, MainView& view, Printer& printer, RawSpooler& spooler,
                    TPrinterXForm& printerXForm, CountStore storeCount = {}, QObject* parent = nullptr);

    // FontSelect moved to newPosition (wrapped into 0..7): PrintMode = 7 - position.
    void fontSelectClick(int newPosition);
    // SpinFont clicked: the printer set-up dialog (WIN modes) or TPrinterXForm (PCL modes).
    void spinFontDblClick();
    // PrintButton: prints the checked reports in list order, stamped and counted.
    void printButtonClick();
    // "PRINT Current View  Only": the file the viewer shows, unstamped, uncounted.
    void quickie();

    // Replaces the local clock (tests).
    void setClock(Clock clock);
    // Replaces the printer set-up dialog (tests; the default is a QPrintDialog
    // over the QtPrinter's QPrinter).
    void setSetupDialog(SetupDialog dialog);
    // The WIN modes' printer set-up dialog, modal; returns when it closes.
    void openPrinterSetupDialog();

    std::string prnPath() const;  // baseFolder + "Quarnell.PRN"
    std::string pclPath() const;  // baseFolder + "Quarnell.PCL"

private:
    // Hands the print file to the renderer of PrintMode (and the PCL stream to
    // the spooler). Returns the message for the user when the job did not
    // reach the printer. Throws FileError.
    std::optional<std::string> render();
    void removePrintFiles();         // throws FileError
    void removePrintFilesQuietly();  // after a failure that has its own message

    AppState& state_;
    MainView& view_;
    Printer& printer_;
    RawSpooler& spooler_;
    TPrinterXForm& printerXForm_;
    CountStore storeCount_;
    Clock clock_;
    SetupDialog setupDialog_;
};

}  // namespace quarnell
