#pragma once

#include "folder/FolderTreeModel.h"
#include <QDeadlineTimer>
#include <QDialog>
#include <QPersistentModelIndex>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeView;
class Settings;

// The folder picker "Otvoriť": a folder tree with the chosen folder shown above it, shortened,
// and OK and Cancel. A folder may also be typed above the tree, where the keyboard starts: OK or
// Enter then takes it, and one that does not exist is refused with a box. The copy and move
// commands ask it where to put the selected files. Made by the file commands, last at start-up, and
// kept until the end.
class TPathDlgF : public QDialog {
    Q_OBJECT

public:
    // Its tree shows hidden folders as the settings say.
    TPathDlgF(const Settings& settings, QWidget* parent);

    // Opens the picker on folder and returns true when the user pressed OK. folder receives
    // the folder taken (the one typed, or else the one selected in the tree), ending in "/";
    // after Cancel the one selected in the tree; empty when none is selected.
    bool Execute(QString& folder);

    // The selected folder ending in "/"; empty when none is selected.
    QString SelectedFolder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The folder field: whole while it has the focus, so that it can be edited, else shortened.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the chosen folder above the tree, unless the user is typing there; OK only while
    // there is a folder.
    void showChosenFolder();
    void folderTyped();
    // The folder typed, made absolute ("~" the home folder, a relative path below the folder
    // selected in the tree), ending in "/"; empty when no folder exists there.
    QString typedFolder() const;
    void acceptWithOk();
    void selectFolder(const QString& folder);

    // Each part carries its design name as object name: the tests find them by it.
    QLineEdit* shownFolder_ = nullptr;
    QTreeView* tree_ = nullptr;
    FolderTreeModel* treeModel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool okPressed_ = false;
    // The field holds what the user typed, not the tree's choice.
    bool typed_ = false;
    // The folder OK took.
    QString taken_;
    QPersistentModelIndex menuNode_;
    // A folder just renamed in place stays the choice for a moment (kRenamedHold).
    static constexpr int kRenamedHold = 2000; // ms
    QString renamed_;
    QDeadlineTimer renamedUntil_;
};
