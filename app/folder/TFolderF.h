#pragma once

#include "dock/TDockPanel.h"
#include "folder/FolderTreeModel.h"
#include "mainwindow/WindowRoles.h"

#include <QPersistentModelIndex>

class FolderTreeView;
class Program;
class QAction;
class QMenu;
class QMimeData;
class QTimer;
class TF1;

// The folder panel "Priečinky": the folder tree, whose selected folder is the main window's
// current folder. Lines of the file list dragged onto a folder open a menu that copies or
// moves the selected files there; a drag that rests on a folder for 800 ms unfolds it. The
// panel keeps its folder, size and dock place in section "Folder" of "Melvora.ini". The main
// window's refresh re-reads the tree (its FolderTree role).
class TFolderF : public TDockPanel, public FolderTree {
    Q_OBJECT

public:
    // Its folder is the program's current folder, which it hands to the main window; the main
    // window's file commands take the lines dropped on it.
    TFolderF(Program& program, TF1& main);

    // Writes the "Folder" keys (the main window calls it when it closes).
    void Savedata() override;

    // The tree's selected folder, ending in "/"; empty when nothing is selected.
    QString SelectedFolder() const;
    // Selects the folder's node (unfolding its parents); the program's own choice, so the
    // main window is not told. False when the folder does not exist.
    bool SelectFolder(const QString& folder);
    // Reads the tree again from the disk into a new model: the folder shown at the top, the
    // unfolded folders and the selected one stay, and the main window is not told.
    void ReRead() override;
    // The folder a drag of list lines was dropped on (the drop menu's commands read it),
    // without a final "/"; empty when none.
    QString DropFolder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTreeMenu();
    void buildDropMenu();
    // Selects the stored folder and makes it the current one; puts the panel in its place.
    void restoreFolderAndPlace();
    // A new model for the tree, its folders read from the disk as they are shown.
    void attachNewModel();
    // The user chose a folder in the tree: it becomes the main window's current folder.
    void chooseSelectedFolder();
    // Rows first..last of parent are about to go: a current folder among them leaves the tree
    // without a current folder, not on a neighbour that nobody chose.
    void letGoOfRemovedFolder(const QModelIndex& parent, int first, int last);
    void searchMp3Files();
    // A drag moves over the tree: restarts the unfolding timer when the node changed.
    void dragMovedTo(const QPoint& at);
    void unfoldDropNode();
    // Lines of the file list were dropped at at (viewport coordinates).
    void linesDroppedAt(const QPoint& at, const QPoint& globalAt);
    // The drag carries lines of the main window's list.
    bool isListDrag(const QMimeData* mime, QObject* source) const;

    Program& program_;
    TF1& main_;

    // Each part carries its design name as object name: the tests find them by it.
    FolderTreeView* tree_ = nullptr;
    FolderTreeModel* treeModel_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    // "Nový priečinok" of the tree's menu: a new folder under the folder the menu was opened on.
    QAction* newFolderItem_ = nullptr;
    QTimer* unfoldTimer_ = nullptr;
    QMenu* dropMenu_ = nullptr;

    // The folder last read from or written to the settings.
    QString storedFolder_;
    // The node a drag last moved over.
    QPersistentModelIndex dropNode_;
    // The node the tree's menu was last opened on.
    QPersistentModelIndex menuNode_;
    // The user chose a folder while the list was busy; it is taken when the list is free.
    bool choicePending_ = false;
};
