#pragma once

#include "list/TagerFields.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class Program;
class TF1;
class TTagF;

// The tag copy, move and delete dialog: copies the ticked fields of one tag version into the
// other, moves them (copy, then delete the source), or deletes one version, for the file the
// tag panel shows or for every selected line. The tag panel's page picks the version. The job's
// steps are the list's (TagCopy); the dialog shows its options, the file and the progress,
// cancels, and tells of a file that could not be written.
//
// Every widget carries its design name as object name ("Chlist1", "SaveBtn", ...): the tests
// find them by it.
class TTagerF : public QDialog {
    Q_OBJECT

public:
    // Opened by the tag panel's copy, move and delete commands over the lines of the program's
    // list that the main window's selection, or the panel's line, gives.
    TTagerF(Program& program, TF1& main, TTagF& panel);
    ~TTagerF() override;

    // Operation 1 copy, 2 move, 3 delete. Shows the dialog modally; does nothing while another
    // tag write runs.
    void Execute(int operation);

public slots:
    // Esc and the close box press Cancel.
    void reject() override;

private:
    void tickAllItems(bool ticked);
    // The Save button: the progress page, then the job.
    void start();
    void cancel();
    void runJob();
    TagerItems checkedItems() const;
    void showFile(const QString& path);
    // The tag panel's page: 0 ID3v1, 1 ID3v2.
    int panelPage() const;

    Program& program_;
    TF1& main_;
    QPointer<TTagF> panel_;

    QStackedWidget* pages_ = nullptr;     // nbook: 0 the options, 1 the progress
    QCheckBox* allSelected_ = nullptr;    // AllFiles
    QGroupBox* itemsGroup_ = nullptr;     // Gbox1
    QListWidget* items_ = nullptr;        // Chlist1
    QLabel* progressText_ = nullptr;      // Label2
    QLabel* fileName_ = nullptr;          // FileN
    QProgressBar* progressBar_ = nullptr; // pbar
    QPushButton* saveButton_ = nullptr;   // SaveBtn
    QPushButton* cancelButton_ = nullptr; // BitBtn2

    // 1 copy, 2 move, 3 delete.
    int operation_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
};
