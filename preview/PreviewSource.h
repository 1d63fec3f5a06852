#pragma once
// What the print preview shows: the job each print command would send now.

namespace quarnell {

enum class PreviewSource {
    PrintJob,     // "&PRINT": the checked reports, stamped, in the current print mode
    CurrentView,  // "PRINT Current View  Only": the file the viewer shows
    Schedule,     // "Print Simo Schedule": the schedule of the checked tracks
};

}  // namespace quarnell
