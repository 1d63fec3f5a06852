#pragma once
// Sends a raw job from a worker thread while a modal progress dialog stands
// over the window, so the window keeps painting and the user can give up on a
// print server that does not answer.
#include "print/RawSpooler.h"

#include <string>

class QWidget;

namespace quarnell {

// Runs spooler.spoolRawFile(printerName, path) on a worker thread and returns
// its result once it has ended. Meanwhile an application-modal QProgressDialog
// (objectName "SpoolProgress") with a "Cancel" button stands over parent;
// Cancel, Escape or closing the dialog sets the spooler's cancel flag, and the
// dialog stays up ("Cancelling ...") until the spooler has given up.
SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName, const std::string& path,
                              QWidget* parent);

}  // namespace quarnell
