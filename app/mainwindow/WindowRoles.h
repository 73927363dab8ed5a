#pragma once

#include <QString>

class QWidget;

// What the main window asks of the windows created after it. Each of them implements its role
// and registers with the main window when it is created (TF1::SetSearchWindow, ...), and takes
// itself away when it is destroyed; without it (tests of a window alone) the main window does
// without. The main window so includes none of their headers, and no window of the program
// includes one that is created after it.

// The search and progress window: folder searches, and the progress of the list session's
// loads and notices (whether they run, the list session says).
class SearchWindow {
public:
    // Searches folder and loads what it finds; false (nothing done) when a search, load or
    // notice runs.
    virtual bool Execute(bool hiddenFiles, bool hiddenFolders, bool recursive,
                         const QString& folder) = 0;
    // Reads the list's entries first..last into list lines again, every line removed first.
    virtual void LoadDataMP3(int first, int last) = 0;
    // Esc: stops a scan (what it found is still listed) or cancels a load; an update display
    // goes on.
    virtual void Cancel() = 0;
    // Stops a running scan at its next folder (the main window is closing); the list session
    // stops its load or notice itself.
    virtual void StopAll() = 0;

protected:
    ~SearchWindow() = default;
};

// The tag panel, as the list drives it.
class TagView {
public:
    // Shows both tags of a file; the empty path shows none.
    virtual void UpdateData(const QString& fileName) = 0;
    // Empties the fields (no line is selected).
    virtual void Clear() = 0;
    // The file shown, empty when none.
    virtual QString shownFile() const = 0;
    // Space in the list: the focus goes to the first field of the page shown, while the panel
    // is shown and has a file.
    virtual void FocusFirstField() = 0;

protected:
    ~TagView() = default;
};

// The folder panel's tree, as the refresh drives it.
class FolderTree {
public:
    // Reads the tree again from its root, as the disk has it now. The selected folder and the
    // unfolded ones stay as they were, and the current folder is not changed.
    virtual void ReRead() = 0;

protected:
    ~FolderTree() = default;
};

// The column search window.
class ColumnSearch {
public:
    // Opens the window on a list column.
    virtual void Execute(int column) = 0;
    // Follows a change of the list's lines: closes on an empty list, else searches again.
    virtual void Update() = 0;

protected:
    ~ColumnSearch() = default;
};

// The settings dialog.
class SettingsDialog {
public:
    // Shows the dialog modally on page 1 (the search) or 2 (the list); returns its change
    // level: 0 nothing to apply, 1 widths, alignments or options, 2 the set or order of the
    // visible columns (the list is rebuilt).
    virtual int RunOnPage(int page) = 0;

protected:
    ~SettingsDialog() = default;
};

// The player window.
class PlayerWindow {
public:
    // Plays a file (the list's double click and Enter, "Prehrať").
    virtual void Execute(const QString& fileName) = 0;
    // Saves the player's settings and stops it (the main window closes); never throws.
    virtual void SaveData() = 0;
    // Brings the player window to the front while it shows (the switch between the windows).
    virtual void Activate() = 0;

protected:
    ~PlayerWindow() = default;
};

// The file commands: the copy, move and delete jobs they run keep the program's state in use
// until they return.
class FileJobs {
public:
    // A copy, move or delete job runs.
    virtual bool JobRunning() const = 0;
    // Asks every running job to stop as soon as it can, as closing its window does.
    virtual void CancelJobs() = 0;

protected:
    ~FileJobs() = default;
};

// The module manager window over the program's module host (modulehost/ModuleHost.h), which
// runs the operations.
class ModuleManager {
public:
    // Shows the manager window modally; returns when it is closed.
    virtual void Execute() = 0;
    // Has every module of the module table and of the "Moduls" folder installed again; returns
    // at once, and the table is saved as their listings end.
    virtual void UpdateAll() = 0;
    // The window a module operation is given as its parent: the manager's own, hidden while the
    // operation runs.
    virtual QWidget* OperationParent() = 0;

protected:
    ~ModuleManager() = default;
};
