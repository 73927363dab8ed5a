#pragma once

#include "tagcopy/TagTransfer.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The tag copy, move and delete dialog: copies the ticked fields of one tag version into the
// other, moves them (copy, then delete the source), or deletes one version, for the file the
// tag panel shows or for every selected line. The tag panel's page picks the version.
//
// Every widget carries its design name as object name ("Chlist1", "SaveBtn", ...): the tests
// find them by it.
class TTagerF : public QDialog {
    Q_OBJECT

public:
    explicit TTagerF(QWidget* parent = nullptr);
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
    // Runs the operation on one file and reports a failed write.
    void runOn(const QString& path);
    TagerItems checkedItems() const;
    void showFile(const QString& path);
    // The tag panel's page: 0 ID3v1, 1 ID3v2.
    static int panelPage();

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
    TagWorkRecords work_;
};

// The one dialog, created by the program entry; set while it exists.
extern TTagerF* TagerF;
