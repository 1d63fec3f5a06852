#pragma once
// The print preview: the sheets of one job, page by page, fitted to the window
// or zoomed, with the sheet count and the paper in the title and the status
// line; "Print" sends exactly the job shown, "Save as PDF" writes it to a file
// the user names. Modal over the main window.
//
// Keys: Page Up / Page Down, Home / End step through the sheets; + and -
// zoom; the buttons' mnemonics reach every command.
#include "preview/qt/PreviewPages.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace quarnell {

class PreviewSheetView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // Asks for the PDF file to write, starting in folder with the suggested
    // name; "" when the user gave up.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& name)>;
    // Asks whether what stands at path may be replaced; question is the text
    // to ask (replaceQuestion).
    using ReplaceQuestion =
        std::function<bool(QWidget* parent, const QString& path, const QString& question)>;
    // Shows a message over the window.
    using MessageHook = std::function<void(QWidget* parent, const QString& text)>;
    // The defaults are a QFileDialog, a QMessageBox question and a warning
    // box; tests replace them so that nothing waits on a person.
    static void setFileChooser(FileChooser chooser);
    static void setReplaceQuestion(ReplaceQuestion question);
    static void setMessageHook(MessageHook hook);
    // The folder the next Save as PDF starts in: the last one saved to during
    // this run, or startFolder before the first save.
    static QString pdfFolder(const QString& startFolder);
    // The question before saving over path: "" when nothing stands there (or
    // something the save cannot replace, which then fails with a message).
    // A symbolic link is named as one: the save replaces the link itself and
    // leaves its target as it is.
    static QString replaceQuestion(const QString& path);

    // what names the job in the title ("PRINT", "PRINT Current View  Only",
    // "Print Simo Schedule"); pdfName is the file name offered for the PDF.
    PreviewWindow(std::unique_ptr<PreviewPages> pages, const QString& what, const QString& pdfName,
                  const QString& startFolder, QWidget* parent);
    ~PreviewWindow() override;

    // Runs when Print is pressed; the window closes first. Without one the
    // Print button is hidden.
    void setPrintAction(std::function<void()> action);

    int currentIndex() const { return index_; }
    void showSide(int index);  // clamped to the job
    bool fitToPage() const { return fit_; }
    void setFitToPage(bool fit);
    void zoomBy(double factor);  // leaves fit-to-page
    double scale() const;        // screen pixels per point now
    QString statusText() const;
    const PreviewPages& pages() const { return *pages_; }

    // The commands of the buttons.
    void printJob();
    // Asks for the file (and before replacing one), then writes it; a failure
    // is shown, naming the file. Returns the path written or "".
    QString saveAsPdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();

    std::unique_ptr<PreviewPages> pages_;
    QString what_;
    QString pdfName_;
    QString startFolder_;
    std::function<void()> printAction_;
    int index_ = 0;
    bool fit_ = true;
    double zoom_ = 1.0;  // screen pixels per point when not fitted

    QScrollArea* scroll_ = nullptr;
    PreviewSheetView* view_ = nullptr;
    QLabel* status_ = nullptr;
    QSpinBox* number_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* fitButton_ = nullptr;
};

}  // namespace quarnell
