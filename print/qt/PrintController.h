#pragma once
// The print commands of the main window: choosing the print mode (FontSelect),
// the printer options (SpinFont), the print job of the checked reports
// (PrintButton) and printing the current view only.
//
// The job itself is runPrintJob (print/PrintJob.h); this class keeps the
// dialogs and the threads. Every command runs on the GUI thread, and every job
// under a modal progress dialog with Cancel, so a long job or a hung print
// server never freezes the window without a word: the spooling runs on a
// worker thread (ProgressSpooler), the WIN modes draw through a
// ProgressPrinter. While a job runs (AppState::printJobRunning) the print
// commands ignore a second one.
#include "state/AppState.h"
#include "print/PrintJob.h"
#include "print/Printer.h"
#include "print/PrinterChoice.h"
#include "print/RawSpooler.h"
#include "ui/qt/OnFirstUse.h"

#include <QObject>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace quarnell {

class MainView;
class PrinterSetup;
class TPrinterXForm;

class PrintController : public QObject {
    Q_OBJECT
public:
    // The local time of the stamp, asked once per job.
    using Clock = std::function<std::tm()>;
    // Stores PrintCount so that it survives a restart; throws FileError.
    using CountStore = std::function<void(std::uint16_t count)>;

    // All references must outlive the controller. Jobs go to choice's current
    // printer; the WIN modes draw on canvas. storeCount defaults to the
    // installation's count file (Exec/Quarnell.CNT under state.baseFolder).
    PrintController(AppState& state, MainView& view, PrinterChoice& choice, Printer& canvas,
                    RawSpooler& spooler, WindowRef<TPrinterXForm> printerXForm, CountStore storeCount = {},
                    QObject* parent = nullptr);

    // FontSelect moved to newPosition (wrapped into 0..7): PrintMode = 7 - position.
    void fontSelectClick(int newPosition);
    // SpinFont clicked: the printer set-up dialog (WIN modes) or TPrinterXForm (PCL modes).
    void spinFontDblClick();
    // PrintButton: prints the checked reports in list order, stamped and counted.
    void printButtonClick();
    // "PRINT Current View  Only": the file the viewer shows, unstamped, uncounted.
    void quickie();

    // The jobs the two print commands would run now (the preview shows them),
    // and running one of them as its command does (the preview's Print).
    PrintRequest printJobRequest() const;
    PrintRequest currentViewRequest() const;
    void print(const PrintRequest& request);

    // Replaces the local clock (tests).
    void setClock(Clock clock);
    // The WIN modes' set-up dialog (none: SpinFont does nothing in those modes).
    // It must outlive the controller.
    void setPrinterSetup(PrinterSetup* setup);

    std::string prnPath() const;  // baseFolder + "Quarnell.PRN"
    std::string pclPath() const;  // baseFolder + "Quarnell.PCL"

private:
    // Runs the job under the progress dialogs; returns its outcome.
    // counting: the print job's "----" in PrintCounter.
    PrintOutcome run(const PrintRequest& request, bool counting);
    PrintRequest request(PrintRequest::Source source, bool legal, bool duplex) const;
    // What the PCL printer options hold now. The dialog is made when it is
    // first opened; until then it holds what it starts with: both boxes
    // unchecked and no printer address.
    struct PclOptions {
        bool legal = false;
        bool duplex = false;
        std::string address;
    };
    PclOptions pclOptions() const;

    AppState& state_;
    MainView& view_;
    PrinterChoice& choice_;
    Printer& canvas_;
    RawSpooler& spooler_;
    WindowRef<TPrinterXForm> printerXForm_;
    CountStore storeCount_;
    Clock clock_;
    PrinterSetup* setup_ = nullptr;
};

}  // namespace quarnell
