#pragma once

#include "mainwindow/ImageList.h"
#include "mainwindow/WindowRoles.h"

#include <QDialog>
#include <QStringList>

class DnArray;
class ModuleHost;
class Program;
class QFileDialog;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TF1;

// The module manager "Pridať alebo odobrať nástroje": the installed module files and their
// operations, adding a module file, removing one or all, switching operations on and off. It
// edits the main window's module table in memory; OK saves it, Cancel reloads it, the close box
// does neither. A view of the program's module host: it has the host install the modules (at
// its creation, for the refresh command and for an added file) and shows why a module file was
// refused. Its parts carry their design names as object names ("fileview", "modulsview",
// "AddBtn", "DelBtn", "BitBtn3", "CancelBtn", "OD"; "FileProblem" shows why the selected file
// is not loaded).
class TToolsF : public QDialog, public ModuleManager {
    Q_OBJECT

public:
    // Created once at start-up, after the main window: registers with it, has the program's
    // module host install the modules and has the main window build its module menus and
    // buttons.
    TToolsF(Program& program, TF1& main);
    ~TToolsF() override;

    // --- ModuleManager ---
    // Refreshes the file list and shows the window modally.
    void Execute() override;
    void UpdateAll() override;
    QWidget* OperationParent() override { return this; }

    // Has the host bring the module table in line with each module file; the file list shows
    // them as pending until their listing ends.
    void UpdateModuls(const QStringList& paths);

    // The pictures of the operations listed now, one for each that has an icon.
    const ImageList& operationIcons() const { return operationIcons_; }

    // The first item of the file list while the table has rows.
    static const QString AllFiles;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    // Each change the host's installations make: the table is saved and the lists show it.
    void modulesInstalled();
    // Rebuilds the file list from the module table and empties the operation list.
    void listModuleFiles();
    // The operations of the selected file item (of every file for "[Všetky súbory]"), ticked
    // as their rows are enabled.
    void listOperationsOfSelectedFile();
    // A tick of an operation item: writes exactly its row's enabled flag.
    void storeTick(QTreeWidgetItem* item);
    // Asks for a module file in the open dialog and installs it.
    void addModuleFile();
    // Removes the selected file's rows (every row for "[Všetky súbory]") after asking; a file in
    // the module folder is deleted too after a warning.
    void removeSelectedFile();
    void saveAndClose();
    // Reloads the table from its file, which undoes the changes since it was saved.
    void reloadAndClose();

    QString lastFolder() const;
    void keepLastFolder(const QString& folder) const;
    // Saves the table; a failure is the program-wide handler's.
    void saveTable();

    TF1& main_;
    ModuleHost& host_;
    // The module table "Moduls.dat", which the host installs into.
    DnArray& table_;
    const QString programDir_;

    QTreeWidget* moduleFiles_ = nullptr;
    QTreeWidget* operations_ = nullptr;
    QLabel* fileProblem_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    ImageList operationIcons_;
};
