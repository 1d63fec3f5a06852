#pragma once
// One printer document around a piece of drawing, for everything that prints
// on the Printer interface (the canvas renderer, the schedule print).
#include "print/Printer.h"

#include <utility>

namespace quarnell {

// Calls printer.beginDoc(), then body(), then printer.endDoc(). When body
// throws, the document is still ended, so the printer is never left with an
// open job, and body's exception is rethrown: a failure of that endDoc is
// dropped, because the first error is the one to report. When beginDoc throws,
// body does not run.
template <class Body>
void printDocument(Printer& printer, Body&& body) {
    printer.beginDoc();
    try {
        std::forward<Body>(body)();
    } catch (...) {
        try {
            printer.endDoc();
        } catch (...) {
            // the first error is the one to report
        }
        throw;
    }
    printer.endDoc();
}

}  // namespace quarnell
