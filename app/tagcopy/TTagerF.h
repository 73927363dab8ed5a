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
class TTagerF : public QDialog {
    Q_OBJECT

public:
    explicit TTagerF(QWidget* parent = nullptr);
    ~TTagerF() override;

    // Operation 1 copy, 2 move, 3 delete. Shows the dialog modally; does nothing while another
    // tag write runs.
    void Execute(int operation);

    QStackedWidget* nbook = nullptr;
    QCheckBox* AllFiles = nullptr;
    QGroupBox* Gbox1 = nullptr;
    QListWidget* Chlist1 = nullptr;
    QPushButton* Sel = nullptr;
    QPushButton* UnSel = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* FileN = nullptr;
    QProgressBar* pbar = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void SelClick();
    void UnSelClick();
    void SaveBtnClick();
    void BitBtn2Click();

    // The tag panel's page: 0 ID3v1, 1 ID3v2.
    static int TagPage();

public slots:
    // Esc and the close box press Cancel.
    void reject() override;

private:
    void Run();
    // Runs the operation on one file and reports a failed write.
    void runOn(const QString& path);
    TagerItems checkedItems() const;
    void showFile(const QString& path);

    int TagerOperation = 0;
    bool TagerCancel = false;
    bool running_ = false;
    TagWorkRecords work_;
};

// The one dialog, created by the program entry; set while it exists.
extern TTagerF* TagerF;
