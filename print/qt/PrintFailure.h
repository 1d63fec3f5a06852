#pragma once
// The text of the message box that tells the user a job did not reach the
// printer: it names the printer (or the default printer) and the reason.
#include <string>

namespace quarnell {

inline std::string printerLabel(const std::string& printerName) {
    return printerName.empty() ? std::string("the default printer") : "\"" + printerName + "\"";
}

// True when text names the printer as printerLabel does.
inline bool mentionsPrinter(const std::string& text, const std::string& printerName) {
    return text.find(printerLabel(printerName)) != std::string::npos;
}

// The reason as it stands when it names the printer already, else with the printer added.
inline std::string printFailureText(const std::string& printerName, const std::string& reason) {
    if (mentionsPrinter(reason, printerName)) return reason;
    return "Printing on " + printerLabel(printerName) + " failed: " + reason;
}

}  // namespace quarnell
