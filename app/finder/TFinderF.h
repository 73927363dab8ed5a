#pragma once

#include "state/WindowRoles.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;
class TTreeScanner;

// The search and progress window: scans a folder for "*.mp3" files into the list's entries
// (page "Find"), reads a range of them into list lines (page "Load") and
// shows the progress of a notice of changed files (page "Update"). One instance, FinderF,
// created after the main window and kept until the end; hidden between operations.
//
// A scan or load repaints its labels and bar, and a load processes pending messages, at its
// first file and then every 25 ms rather than per file: the user sees the same progress and
// Esc answers as fast, at a fraction of the cost of ten thousand repaints.
//
// Only one of these runs at a time: a search or load asked for while one runs is refused.
// Closing the window (Esc, the close box, or the code) acts on what is running, not on the
// page shown: it stops a scan, cancels a load, and is refused during an update display.
class TFinderF : public QWidget, public SearchWindow {
    Q_OBJECT

public:
    explicit TFinderF(QWidget* parent = nullptr);
    ~TFinderF() override;

    // Searches folder; returns when the search, the load of its results and the closing of
    // the window are over. False (and nothing done) when a search, load or update runs.
    bool Execute(bool hiddenFiles, bool hiddenFolders, bool recursive,
                 const QString& folder) override;
    // Reads the list's entries first..last (both included) into list lines.
    void LoadDataMP3(int first, int last) override;
    // The progress display of a notice of changed files.
    void StartUpdate() override;
    void UpdateProgress(const QString& fileName, int percent) override;
    void StopUpdate() override;

    // A search, a load or an update display runs: the list must not be changed meanwhile.
    bool Busy() const override;
    void Cancel() override { FormKeyPress(Qt::Key_Escape); }
    // Stops a running scan or load as soon as it can (the main window is closing); no load
    // follows a stopped scan. Stays in force until the window is next idle.
    void StopAll() override;
    bool StopRequested() const override { return stopRequested_; }

    // --- Components ---
    QStackedWidget* nbook = nullptr; // pages 0 "Find", 1 "Load", 2 "Update"
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // the folder being scanned
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr; // the number of files found
    QLabel* Label5 = nullptr;
    QLabel* FileLabel = nullptr;
    QProgressBar* pBar = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* UpdateLabel = nullptr;
    QProgressBar* UpdateBar = nullptr;
    TTreeScanner* scan = nullptr;

    // --- State ---
    int FoundCount = 0;
    int FirstFound = 0;
    bool LoadRunning = false;
    bool ListInUpdate = false;
    bool UpdateMode = false;

    // --- Handlers ---
    // Whether the window may close now; ends a load (and with it a search) when it may.
    bool FormCloseQuery();
    void FormKeyPress(int key);
    void scanDirectoryFound();
    void scanFileFound();
    void scanSearchDone();

signals:
    // Busy() changed.
    void busyChanged(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window's close: the close handler decides, the window hides when it agrees.
    void closeWindow();
    void showWindow(const QString& caption, int page);
    void autoSort();
    void reportBusy();
    // True at the first call after a reset and then at most every kProgressInterval ms: the
    // labels and bars are repainted, and pending messages processed during a load, only then.
    bool progressDue();
    // Shows the folder being searched and the count so far.
    void showScanProgress();

    static constexpr qint64 kProgressInterval = 25;
    QElapsedTimer progressClock_;
    // The folder the scan is in, shown with the count when progress is due.
    QString scanFolder_;
    bool stopRequested_ = false;
    bool busyReported_ = false;
};

// The search window, set when it is created.
extern TFinderF* FinderF;
