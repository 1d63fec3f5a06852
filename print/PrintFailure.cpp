/*
 * Builds the user's sentences about print jobs from a status, a printer name and a bare reason. An
 * empty printer name means the default printer throughout, and small helpers supply the name in
 * the form each sentence needs. spoolFailureText picks the wording by status and passes most of
 * them through withReason, which adds the reason and the final full stop.
 */
#include "print/PrintFailure.h"

namespace quarnell {

namespace {

// "the default printer" or "printer "NAME"", as the spooler's sentences name it.
std::string destinationName(const std::string& printerName) {
    return printerName.empty() ? "the default printer" : "printer \"" + printerName + "\"";
}

// The same at the start of a sentence.
std::string destinationSubject(const std::string& printerName) {
    std::string name = destinationName(printerName);
    // Relies on destinationName returning a text that starts with a small ASCII letter: 'd' - 'a'
    // + 'A' gives 'D'.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// An empty reason becomes "no reason given", and a reason that already ends in a full stop gets no
// second one: "Cannot reach the default printer" with "Offline." gives "Cannot reach the default
// printer: Offline."
std::string withReason(std::string sentence, const std::string& reason) {
    sentence += ": ";
    sentence += reason.empty() ? "no reason given" : reason;
    if (sentence.back() != '.') sentence += '.';
    return sentence;
}

}  // namespace

std::string printerLabel(const std::string& printerName) {
    return printerName.empty() ? std::string("the default printer") : "\"" + printerName + "\"";
}

std::string cancelledText(const std::string& printerName) {
    return "The job for " + printerLabel(printerName) + " was cancelled.";
}

std::string printFailureText(const std::string& printerName, const std::string& reason) {
    return withReason("Printing on " + printerLabel(printerName) + " failed", reason);
}

std::string spoolFailureText(const SpoolResult& result) {
    using Status = SpoolResult::Status;
    const std::string& p = result.printer;
    switch (result.status) {
        case Status::Ok: return {};
        case Status::Cancelled: return cancelledText(p);
        case Status::CancelFailed:
            return withReason(
                "The job for " + printerLabel(p) +
                    " was stopped, but the print server did not withdraw it and it may still print",
                result.reason);
        // The reason stands alone here, so it has to be a full sentence already.
        case Status::BadAddress: return result.reason;
        case Status::Unreachable: return withReason("Cannot reach " + destinationName(p), result.reason);
        case Status::PrinterMissing:
            return withReason(
                p.empty() ? std::string("There is no default printer") : "There is no printer \"" + p + "\"",
                result.reason);
        case Status::JobRefused: return withReason(destinationSubject(p) + " refused the job", result.reason);
        case Status::DocumentRefused:
            return withReason(destinationSubject(p) + " refused the document", result.reason);
        case Status::WriteFailed:
            return withReason("Cannot send the job to " + destinationName(p), result.reason);
        case Status::NotAccepted:
            return withReason(destinationSubject(p) + " did not accept the job", result.reason);
        case Status::FileError:
            return withReason("Cannot read \"" + result.file + "\" for " + destinationName(p), result.reason);
    }
    // Reached only by a value outside the listed statuses.
    return {};
}

}  // namespace quarnell
