#pragma once

#include "list/TagSave.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TF1;

// The save-tag dialog: writes the ticked fields of the tag panel's page (ID3v1 or ID3v2) to the
// file of the panel's line, or to every selected file. With exactly one selected line it writes
// at once without showing its summary. Created by the panel for one save and freed after it;
// the panel holds the program's one tag write (TagWriteGuard) around it. The save's steps are
// the list's (TagSave); the dialog shows the summary, the file and the progress, cancels, and
// asks whether to go on after a file that could not be written. Its parts carry their design
// names as object names.
class TSaveTagF : public QDialog {
    Q_OBJECT

public:
    // Writes the changes to the lines of the list that the main window's selection, or the tag
    // panel's line, gives; the main window shows the program busy meanwhile.
    TSaveTagF(const TagChanges& changes, ListSession& list, TF1& main);

    // Shows the summary and saves; true when at least one write was tried.
    bool Execute();

public slots:
    // Cancel, Esc and the close box: a job over several lines stops before its next file.
    void reject() override;

private:
    // The save action: the progress page, then the job.
    void runSave();
    void save();
    // Tells that a file could not be written, and why where that is known, and asks whether to
    // go on; No stops the job.
    void askToGoOn(const QString& fileName, const QString& reason);
    void showFile(const QString& fileName);

    QStackedWidget* pages_ = nullptr; // 0 "Info", 1 "SaveProgress"
    QCheckBox* allFilesBox_ = nullptr;
    QCheckBox* newTagBox_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QAction* saveAction_ = nullptr;

    bool cancelled_ = false;
    // At least one write was tried in this opening of the dialog, whatever its outcome.
    bool written_ = false;
    ListSession& list_;
    TF1& main_;
    const TagChanges changes_;
};
