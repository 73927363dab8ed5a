#pragma once

#include "dock/TDockPanel.h"
#include "folder/FolderTreeModel.h"
#include "state/WindowRoles.h"

#include <QPersistentModelIndex>

class QAction;
class QMenu;
class QTimer;
class QTreeView;

// The folder panel "Priečinky": the folder tree, whose selected folder is the main window's
// current folder. Lines of the file list dragged onto a folder open a menu that copies or
// moves the selected files there; a drag that rests on a folder for 800 ms unfolds it. The
// panel keeps its folder, size and dock place in section "Folder" of "Melvora.ini". The main
// window's refresh re-reads the tree (its FolderTree role).
class TFolderF : public TDockPanel, public FolderTree {
    Q_OBJECT

public:
    explicit TFolderF(QMainWindow* mainWindow);
    ~TFolderF() override;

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

    // --- Components ---
    QTreeView* Direct = nullptr;
    FolderTreeModel* DirectModel = nullptr;
    QMenu* PMenu = nullptr;
    // "Nový priečinok" of PMenu: a new folder under the folder the menu was opened on.
    QAction* NewFolderItem = nullptr;
    QTimer* DragTimer = nullptr;
    QMenu* Pmenu1 = nullptr;

    // --- State ---
    QString LastFolder;
    QPersistentModelIndex DropNode;
    // The node the tree's menu was last opened on.
    QPersistentModelIndex MenuNode;

    // --- Handlers ---
    void FormCreate();
    void DirectChange();
    void DragTimerTimer();
    void VyhadasboryMP31Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new model for the tree, its folders read from the disk as they are shown.
    void attachNewModel();
    // A drag moves over the tree: restarts the unfolding timer when the node changed.
    void DirectDragOver(const QPoint& at);
    // Lines of the file list were dropped at at (viewport coordinates).
    void DirectDragDrop(const QPoint& at, const QPoint& globalAt);

    // True while the program itself changes the tree's selection.
    bool IgnoreChange = false;
};

// The folder panel, set when it is created.
extern TFolderF* FolderF;
