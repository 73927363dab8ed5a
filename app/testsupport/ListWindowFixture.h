#pragma once

#include "testsupport/ProgramFolder.h"
#include "testsupport/TagFiles.h"

#include "program/Program.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class FolderTreeModel;
class QTreeView;
class TConfigF;
class TF1;
class TFinderF;
class TFolderF;
class TPathDlgF;
class TTagF;

// A user's click on a line of the main window's list (report view), with the keys held.
void clickListLine(TF1* window, int line, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The folder panel's tree "Direct" and its model "DirectModel" (a new one after each refresh).
QTreeView* folderTree();
FolderTreeModel* folderTreeModel();
// The file commands' folder picker "PathDlgF", its tree "Path" and its model "PathModel".
TPathDlgF* picker();
QTreeView* pickerTree();
FolderTreeModel* pickerTreeModel();

// The main window with its search window, folder panel and settings dialog, created in the
// program's order over a scratch program folder, and a scratch music folder to list.
class ListWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the program and creates the windows (again after closeWindows, as a new start of
    // the program) and shows the main window.
    void openWindows();
    // Closes the main window as the user does (its saves run) and destroys every window and the
    // program.
    void closeWindows();

    // The program the windows show, while they are open.
    Program& program() const;

    QString music(const QString& relative = {}) const;
    // A file in the music folder (its folders made) with the tags given.
    QString addMp3(const QString& relative, const std::optional<tagfiles::Tag1>& tag1 = {},
                   const std::optional<tagfiles::Tag2>& tag2 = {}, int bytes = 4096);
    // The cells of one column, line by line, as the list shows them.
    QStringList columnCells(int column) const;
    // The column whose caption is the given one, -1 when none.
    int columnOf(const QString& caption) const;
    void clickLine(int line, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        clickListLine(main, line, modifiers);
    }
    // Presses a key in the main window as the user does.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Shows only the music folder's subfolders in the folder tree, so that folders other
    // tests make in the temporary folder meanwhile do not move the rows a test points at.
    void pinTreeToMusic();
    // Brings a folder's node of the folder panel's tree into view (the tree pinned to the music
    // folder, the node's parent unfolded, its siblings all listed in order).
    void showFolder(const QString& folder);
    // Where the node of a folder shown lies in the tree's window.
    static QPoint folderPoint(const QString& folder);
    // The user clicks a folder's node in the tree.
    void clickFolder(const QString& folder, Qt::MouseButton button = Qt::LeftButton);
    // Waits until the tree lists every subfolder of the node's parent in name order (the model
    // fills in and sorts later, from its own thread and timers), so that rows no longer move
    // while a test points at one.
    static void waitForSiblings(const QModelIndex& node);
    // The search settings most list tests start from: the folder alone, without its subfolders;
    // the previous list replaced; no sorting after the load.
    void searchFolderAloneUnsorted();
    // Runs the search of a folder as F3 does.
    void search(const QString& folder);
    // A notice of changed files as the modules and the file library send it (the exported
    // UpdateFiles): the paths, each followed by CR LF, and their new names for moved files.
    static void notice(const QString& files, const QString& newNames = {});
    // Every line names its own Filelist entry, and no two lines name the same one.
    void expectConsistentList() const;

    std::unique_ptr<ProgramFolder> programFolder;
    QTemporaryDir musicDir;
    TF1* main = nullptr;
    TFinderF* finder = nullptr;
    TTagF* tagPanel = nullptr;
    TFolderF* folderPanel = nullptr;
    TConfigF* config = nullptr;
};
