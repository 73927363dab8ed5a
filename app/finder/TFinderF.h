#pragma once

#include "list/ListProgress.h"
#include "list/ProgressPace.h"
#include "mainwindow/WindowRoles.h"

#include <QWidget>

class ListSession;
class Program;
class QLabel;
class QProgressBar;
class QStackedWidget;
class TF1;
class TTreeScanner;

// The search and progress window: scans a folder for "*.mp3" files into the list (page
// "Find"), and shows the progress of the list session's loads (page "Load") and notices (page
// "Update"). Created once after the main window and kept until the end; hidden between
// operations. Its parts carry their design names as object names.
//
// Only one search or load runs at a time (the list session refuses the others). Closing the
// window (Esc, the close box, or the code) acts on what is running, not on the page shown: it
// stops a scan, cancels a load, and is refused during a notice.
class TFinderF : public QWidget, public SearchWindow, private ListProgress {
    Q_OBJECT

public:
    // The search fills the program's list and shows its loads and notices; the main window is
    // its owner, turned busy and brought back to the front at the end.
    TFinderF(Program& program, TF1& main);
    ~TFinderF() override;

    // Searches folder; returns when the search, the load of its results and the closing of
    // the window are over. False (and nothing done) when a search, load or notice runs.
    bool Execute(bool hiddenFiles, bool hiddenFolders, bool recursive,
                 const QString& folder) override;
    // Reads the list's entries first..last (both included) into list lines again.
    void LoadDataMP3(int first, int last) override;
    void Cancel() override { FormKeyPress(Qt::Key_Escape); }
    // Stops a running scan at its next folder; no load follows it.
    void StopAll() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // ListProgress: the list session's loads and notices.
    void loadShown() override;
    void loadAt(const QString& path, int percent) override;
    void loadDone() override;
    void loadFinished() override;
    void noticeShown() override;
    void noticeAt(const QString& path, int percent) override;
    void noticeDone() override;

    // The scan's events.
    void folderEntered();
    void fileFound();
    void scanEnded();
    // Shows the folder being searched and the count so far.
    void showScanProgress();

    // Whether the window may close now; ends a load or search that is over when it may.
    bool FormCloseQuery();
    void FormKeyPress(int key);
    // The window's close: the close handler decides, the window hides when it agrees.
    void closeWindow();
    void showWindow(const QString& caption, int page);
    void autoSort();
    ListSession& list() const;

    Program& program_;
    TF1& main_;

    QStackedWidget* pages_ = nullptr; // 0 "Find", 1 "Load", 2 "Update"
    QLabel* folderLabel_ = nullptr;
    QLabel* foundLabel_ = nullptr;
    QLabel* loadFileLabel_ = nullptr;
    QProgressBar* loadBar_ = nullptr;
    QLabel* noticeFileLabel_ = nullptr;
    QProgressBar* noticeBar_ = nullptr;
    TTreeScanner* scanner_ = nullptr;

    int foundCount_ = 0;
    // The folder the scan is in, shown with the count when progress is due.
    QString scanFolder_;
    ProgressPace scanPace_;
};
