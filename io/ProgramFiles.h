#pragma once
// The program's own files and folders, relative to the base folder. Every
// part of the program names them from here, and the names a report tag may not
// take are built from BaseFolderNames, so the two cannot drift apart.
#include <array>
#include <string_view>

namespace quarnell {

// Folders of the base folder, each with its "/".
inline constexpr const char* DataFolder = "Data/";        // the day file is dropped here
inline constexpr const char* ExecFolder = "Exec/";        // program, settings, count, id
inline constexpr const char* HelpFolder = "Help/";        // the help texts
inline constexpr const char* ArchiveFolder = "Archive/";  // saved report sets

// Files of the base folder itself.
inline constexpr const char* DayTextFile = "Quarnell.TXT";   // the decoded day text
inline constexpr const char* ScheduleFile = "SimoDump.LST";  // the post-time schedule
inline constexpr const char* PrintFile = "Quarnell.PRN";     // a print job's report text
inline constexpr const char* PclFile = "Quarnell.PCL";       // a raw job's PCL bytes
inline constexpr const char* WorkFile = "Quarnell.TMP";      // scratch file of odds rescaling
inline constexpr const char* LockFile = "Quarnell.LCK";      // the single-instance lock

// The day file's own name in DataFolder (found in any letter case).
inline constexpr const char* DayFileName = "Quarnell.DAT";

// Drafts of canvas jobs in the temporary folder (io/DraftFile.h):
// CanvasDraftPrefix + six letters or digits + CanvasDraftSuffix.
inline constexpr const char* CanvasDraftPrefix = "quarnell-";
inline constexpr const char* CanvasDraftSuffix = ".pdf";
// The calls of a canvas job kept for its preview (print/CanvasSheets.h):
// CanvasDraftPrefix + six letters or digits + CanvasCallsSuffix.
inline constexpr const char* CanvasCallsSuffix = ".calls";
// The PCL stream of a raw job kept for its preview: CanvasDraftPrefix + six
// letters or digits + PclCopySuffix.
inline constexpr const char* PclCopySuffix = ".pcl";

// Files under ExecFolder.
inline constexpr const char* ProgramFile = "Exec/Quarnell";            // the launcher's target
inline constexpr const char* SettingsFile = "Exec/Quarnell.OPT";       // four settings lines
inline constexpr const char* PrintCountFile = "Exec/Quarnell.CNT";     // the print count
inline constexpr const char* InstallationIdFile = "Exec/Quarnell.ID";  // the installation id
inline constexpr const char* WatchListFile = "Exec/Quarnell.WCH";      // the names the user follows
inline constexpr const char* ScratchListFile = "Exec/Quarnell.SCR";    // the day's scratches

// The help texts under HelpFolder.
inline constexpr const char* OverviewHelpFile = "Help/@-Report.HLP";  // the user's own, optional
inline constexpr const char* AReportHelpFile = "Help/A-Report.HLP";
inline constexpr const char* XReportHelpFile = "Help/X-Report.HLP";
inline constexpr const char* EReportHelpFile = "Help/E-Report.HLP";
inline constexpr const char* BReportHelpFile = "Help/B-Report.HLP";

// Every name the program itself uses directly in the base folder (folders
// without their "/"). A report file named like one would replace it.
inline constexpr std::array<std::string_view, 10> BaseFolderNames = {
    DayTextFile, ScheduleFile, PrintFile, PclFile, WorkFile, "Data", "Exec", "Help", "Archive", LockFile,
};

namespace program_files_detail {
constexpr bool under(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder);
}
constexpr bool isFolder(std::string_view folderName, std::string_view folder) {
    return folder.size() == folderName.size() + 1 && folder.starts_with(folderName) && folder.ends_with('/');
}
}  // namespace program_files_detail

static_assert(program_files_detail::isFolder(BaseFolderNames[5], DataFolder));
static_assert(program_files_detail::isFolder(BaseFolderNames[6], ExecFolder));
static_assert(program_files_detail::isFolder(BaseFolderNames[7], HelpFolder));
static_assert(program_files_detail::isFolder(BaseFolderNames[8], ArchiveFolder));
static_assert(program_files_detail::under(ProgramFile, ExecFolder) &&
              program_files_detail::under(SettingsFile, ExecFolder) &&
              program_files_detail::under(PrintCountFile, ExecFolder) &&
              program_files_detail::under(InstallationIdFile, ExecFolder) &&
              program_files_detail::under(WatchListFile, ExecFolder) &&
              program_files_detail::under(ScratchListFile, ExecFolder));
static_assert(program_files_detail::under(OverviewHelpFile, HelpFolder) &&
              program_files_detail::under(AReportHelpFile, HelpFolder) &&
              program_files_detail::under(XReportHelpFile, HelpFolder) &&
              program_files_detail::under(EReportHelpFile, HelpFolder) &&
              program_files_detail::under(BReportHelpFile, HelpFolder));

}  // namespace quarnell
