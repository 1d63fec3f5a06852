#pragma once
// Work that may wait on the print server, run on a worker thread while the
// window's events go on, so the window paints and its dialogs' buttons work.
#include <functional>

namespace quarnell {

// Runs work on a worker thread and returns once it has ended; meanwhile the
// calling (window) thread processes its events. work must end by itself
// (every wait in it bounded, or ended by a cancel flag the events can set).
void runOffThread(const std::function<void()>& work);

}  // namespace quarnell
