#pragma once
// What the main window offers to the controllers that run its commands (the
// print job, the schedule print, the options, scratch and archive commands).
// TMainForm implements it; the controllers hold a reference and never reach
// into the window's widgets themselves.
#include "data/ListEntry.h"
#include "ui/qt/WorkProgress.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace quarnell {

class MainView {
public:
    virtual ~MainView() = default;

    // Parent for dialogs and message boxes.
    virtual QWidget* window() = 0;

    // The report list: entry texts and check marks in list order, the selected
    // position (-1 when none).
    virtual std::vector<ListEntry> listEntries() const = 0;
    virtual int selectedIndex() const = 0;
    // Replaces the list's entries and check marks; selection -1 selects nothing.
    virtual void setListEntries(const std::vector<ListEntry>& entries, int selection) = 0;
    // Builds the report index from the state (report names, settings,
    // perfLinesChanged), fills the list, applies the default checks and
    // selects the first non-empty entry. Throws FileError (list left cleared).
    virtual void rebuildIndex() = 0;
    virtual void focusReportList() = 0;

    // Shows the file in the viewer and records it as the current view when a
    // file exists at path; otherwise changes nothing. Throws FileError when the
    // file exists but cannot be read.
    virtual void showInViewer(const std::string& path) = 0;
    // Loads the file into the viewer without touching the current view path.
    // Throws FileError when it cannot be read. Returns the number of lines.
    virtual int loadViewerDirect(const std::string& path) = 0;

    // Print controls.
    virtual void setPrintButtonEnabled(bool enabled) = 0;
    virtual void setPrintCounterText(const QString& text) = 0;
    virtual void setSpinFontText(const QString& text) = 0;
    virtual int fontSelectPosition() const = 0;
    virtual void setFontSelectPosition(int position) = 0;

    // The caption of RaceDate (the schedule's heading).
    virtual std::string raceDateText() const = 0;

    // Where long work says how far it has come (a progress dialog over the
    // window; empty: nowhere).
    virtual ProgressHook workProgress() const = 0;

    // A message box over the window (errors name the file or value).
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace quarnell
