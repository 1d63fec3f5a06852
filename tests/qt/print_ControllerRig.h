#pragma once
// A print controller in a fresh profile, over a fake main view, a recording printer
// and the printer options form, for the controller tests. The spooler is the
// rig's own CupsSpooler unless the test passes one (it must outlive the rig).
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterSetup.h"
#include "print/qt/PrinterXForm.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempProfile.h"

#include <cstdint>
#include <vector>

namespace quarnell::test {

// A set-up dialog that only counts its runs.
struct CountingSetup : PrinterSetup {
    std::string run(QWidget*) override {
        ++runs;
        return {};
    }
    int runs = 0;
};

struct ControllerRig {
    ControllerRig() : ControllerRig(ownSpooler) {}
    explicit ControllerRig(RawSpooler& spooler)
        : controller(state, view, printer, printer, spooler, form, [this](std::uint16_t count) {
              stored.push_back(count);
              printFileAtStore.push_back(profile.exists("Quarnell.PRN"));
          }) {
        state.baseFolder = profile.baseFolder();
    }

    bool printFilesGone() const { return !profile.exists("Quarnell.PRN") && !profile.exists("Quarnell.PCL"); }

    testing::TempProfile profile;
    AppState state;
    testing::FakeMainView view{state};
    RecordingPrinter printer;
    CupsSpooler ownSpooler;
    TPrinterXForm form{printer, view.window()};
    std::vector<std::uint16_t> stored;   // every print count the controller stored, in order
    std::vector<bool> printFileAtStore;  // whether "Quarnell.PRN" was there at each store
    PrintController controller;
};

}  // namespace quarnell::test
