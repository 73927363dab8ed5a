#pragma once

#include "folder/FolderTreeModel.h"
#include <QDeadlineTimer>
#include <QDialog>
#include <QPersistentModelIndex>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeView;

// The folder picker "Otvoriť": a folder tree with the chosen folder shown above it, shortened,
// and OK and Cancel. The copy and move commands ask it where to put the selected files. One
// instance, PathDlgF, created last at start-up and kept until the end.
class TPathDlgF : public QDialog {
    Q_OBJECT

public:
    explicit TPathDlgF(QWidget* parent = nullptr);
    ~TPathDlgF() override;

    // Opens the picker on folder and returns true when the user pressed OK. folder receives
    // the selected folder, ending in "/", in every case; empty when none is selected.
    bool Execute(QString& folder);

    // The selected folder ending in "/"; empty when none is selected.
    QString SelectedFolder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the chosen folder above the tree; OK only while there is one.
    void showChosenFolder();
    void acceptWithOk();
    void selectFolder(const QString& folder);

    // Each part carries its design name as object name: the tests find them by it.
    QLineEdit* shownFolder_ = nullptr;
    QTreeView* tree_ = nullptr;
    FolderTreeModel* treeModel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool okPressed_ = false;
    QPersistentModelIndex menuNode_;
    // A folder just renamed in place stays the choice for a moment (kRenamedHold).
    static constexpr int kRenamedHold = 2000; // ms
    QString renamed_;
    QDeadlineTimer renamedUntil_;
};

// The folder picker, set when it is created.
extern TPathDlgF* PathDlgF;
