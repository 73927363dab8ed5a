#pragma once

#include "mainwindow/ImageList.h"
#include "modules/ModuleHost.h"
#include "state/WindowRoles.h"

#include <QDialog>
#include <QStringList>

class QFileDialog;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TF1;

// The module manager "Pridať alebo odobrať nástroje": the installed module files and their
// operations, adding a module file, removing one or all, switching operations on and off. It
// edits the main window's module table in memory; OK saves it, Cancel reloads it, the close box
// does neither. Over the module host: the window has it install the modules (at its creation,
// for the refresh command and for an added file) and run their operations, and shows why a
// module file or an operation was refused.
class TToolsF : public QDialog, public ModuleManager {
    Q_OBJECT

public:
    // Created once at start-up, after the main window: registers with it, installs the modules
    // and has the main window build its module menus and buttons.
    explicit TToolsF(TF1* mainWindow);
    ~TToolsF() override;

    // --- ModuleManager ---
    // Refreshes the file list and shows the window modally.
    void Execute() override;
    void UpdateAll() override;
    void RunModul(int row, const QString& files) override;
    bool Running() const override { return host_.Running(); }

    // Brings the module table in line with each module file, refreshes the file list and saves
    // the table.
    void UpdateModuls(const QStringList& paths);
    // Rebuilds the file list from the module table.
    void LoadToolFile();

    // --- Components ---
    QTreeWidget* fileview = nullptr;
    QTreeWidget* modulsview = nullptr;
    QLabel* FileProblem = nullptr; // why the selected module file is not loaded
    QPushButton* AddBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* CancelBtn = nullptr;
    QFileDialog* OD = nullptr;
    ImageList ModulsImg;

    // --- Handlers ---
    void FormCreate();
    void fileviewSelectItem();
    void modulsviewChange(QTreeWidgetItem* item);
    void AddBtnClick();
    void DelBtnClick();
    void BitBtn3Click();
    void CancelBtnClick();

    // The first item of the file list while the table has rows.
    static const QString AllFiles;
    // The operation list's hidden column with the row number.
    static constexpr int RowColumn = 3;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QString lastFolder() const;
    void keepLastFolder(const QString& folder) const;

    // Saves the table; a failure is the program-wide handler's.
    void saveTable();

    TF1* main_;
    ModuleHost host_;
};

// The module manager, set when it is created.
extern TToolsF* ToolsF;
