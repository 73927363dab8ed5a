#pragma once

#include "mainwindow/FileListView.h"
#include "mainwindow/ImageList.h"
#include "mainwindow/WindowRoles.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <utility>

class ListDropTarget;
class ListSession;
class Program;
class QAction;
class QColor;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;
class StatusPanels;
class TDockPanel;
class TIniOut;

// The main window: the file list with its columns, the tool bar, menus, status bar and the
// actions, wired to the program it shows (Program: the list, the tables, the settings). The
// windows made after it are handed it when they are made and call the methods below; it
// reaches them only through the roles they register (WindowRoles.h).
class TF1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TF1(Program& program, QWidget* parent = nullptr);
    ~TF1() override;

    // --- What other windows reach (each action and widget also has its design name as object
    // name: the tests find them by it) ---
    // The file list's view; its lines change only through the list session.
    FileListView* listView() const { return listView_; }
    StatusPanels* statusPanels() const { return statusBar_; }
    const ImageList& images() const { return images_; }
    // The action of the action list with that design name (such as "PlayX"); null when none.
    QAction* action(const QString& name) const;
    // The "&ID3 Tag" menu, which the tag panel fills, and its two tag-version items.
    QMenu* tagMenu() const { return tagMenu_; }
    QAction* tagV1Item() const { return showTag1Action_; }
    QAction* tagV2Item() const { return showTag2Action_; }

    // --- Start-up, showing, closing ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void ExitXExecute();
    // The tag library's progress call-back: repaints without taking user input.
    static void TagCallback();

    // --- Columns (the column table is the program's) ---
    void createview();
    void UpdateView();
    // The widths the user gave the list's columns go into the column table.
    void SaveColumns();

    // --- Lines ---
    void SetReady(bool ready);
    // Reads the list's entries first..last into lines again, busy meanwhile, without the
    // search window's progress (where that window does not exist).
    void LoadLines(int first, int last);

    // Command enabling and the three counts, run when lines, selection or columns change.
    void lviewCustomDraw();
    void lviewSelectItem(bool selected);

    // --- View styles, search menus, settings, panels, the current folder ---
    void SetViewStyle();
    void LoadSearchMenu();
    void ViewPopupPopup();
    // A column item of the two "Hľadať" menus: opens the column search on that column.
    void SearchView(int column);
    void RunConfig(int page);
    void ConfigXExecute();
    void ViewConfXExecute();
    void SetFolderWin();
    void SetTagWin();
    // The folder panel's choice: the program's current folder, shown and searched once the
    // window has been shown.
    void SetDir(const QString& folder);

    // --- The windows created after this one (WindowRoles.h) ---
    // Each registers itself when it is created and is detached when it is destroyed. The dock
    // panels' switches (FolderX, TagX) show and close them, their close boxes clear the
    // switches, and they save their settings when the main window closes.
    void SetSearchWindow(SearchWindow* window) { searchWindow_ = window; }
    // The folder panel is a dock panel whose tree the refresh re-reads.
    void SetFolderPanel(TDockPanel* panel, FolderTree* tree);
    void SetTagPanel(TDockPanel* panel, TagView* view);
    void SetColumnSearch(ColumnSearch* window) { columnSearch_ = window; }
    void SetSettingsDialog(SettingsDialog* dialog) { settingsDialog_ = dialog; }
    void SetPlayer(PlayerWindow* player) { player_ = player; }
    void SetFileJobs(FileJobs* jobs) { fileJobs_ = jobs; }
    void SetModuleManager(ModuleManager* manager) { moduleManager_ = manager; }
    void Detach(SearchWindow* window);
    void Detach(TagView* view);
    void Detach(ColumnSearch* window);
    void Detach(SettingsDialog* dialog);
    void Detach(PlayerWindow* player);
    void Detach(FileJobs* jobs);
    void Detach(ModuleManager* manager);
    SearchWindow* searchWindow() const { return searchWindow_; }
    // The column search follows a change of the lines (a search, emptying, reloading, a save).
    void UpdateSearchView();

    // --- Module menus and tool bar (TF1ModuleMenus.cpp) ---
    // Rebuilds the module items of ToolsM and ToolsP, the buttons of ToolBar and the module
    // pictures of IMG from the module table (enabled rows, in row order). The items and
    // buttons of a module whose operations are being listed are shown disabled until its
    // listing ends. The program's module host runs their operations, and the menus follow each
    // change its installations make.
    void MenuTool();
    // The paths of the selected lines in list order, leaving out what a list text cannot carry
    // (FileListModel::pathsOfLines): what the file commands and module operations act on.
    QStringList SelectedPaths() const;
    // A module button or menu item: runs its row's operation over the selected lines, with the
    // module manager's window as its parent; a failure is shown in a box.
    void ClickToolBtn(QAction* sender);
    // Shows the module manager, then rebuilds the module menus and buttons.
    void ToolsXExecute();
    // While a module operation, a search, a load, a notice or a file job runs, the refresh, the
    // module manager and module operations are refused: a rebuild would free the button or item
    // whose click is still running, and an operation would change files a job is working on.
    bool ModuleCommandsRefused() const;
    // Appends the icon with that index of a module file to the image list: a 16 x 16 picture
    // on the colour given. False, appending nothing, when the file has no such icon.
    static bool GetOthersIcon(const QString& fileName, int iconIndex, const QColor& color,
                              ImageList& imageList);

    // --- The about box, the refresh, the list focus, the player (TF1WindowCommands.cpp) ---
    // Shows a new about box modally and frees it when it closes.
    void AboutXExecute();
    // Re-reads the folder tree with the busy cursor, has the modules installed again (the menus
    // and buttons follow as their listings end) and rebuilds the module menus and buttons;
    // refused as the module commands are.
    void RefreshMelXExecute();
    // The keyboard goes to the file list.
    void SetListXExecute();
    // Brings the player window to the front while it shows.
    void NextWinXExecute();

    // --- Search, list commands, sorting, drops (TF1ListCommands.cpp) ---
    void FindXExecute();
    void DelListXExecute();
    void ReFreshXExecute();
    // Sorts by the column, ascending; the tag panel's line follows its file.
    void lviewColumnClick(int column);
    // Sorts by the sort column again (after an edit, a notice) and brings the first selected
    // line into view.
    void SortList();
    void lviewDblClick();
    // Plays the first selected line's file; nothing without a selected line.
    void PlayXExecute();
    void lviewKeyPress(int key);
    // Files dropped from the file manager onto the list join it (the list is emptied first
    // when the settings say so); nothing while the list is busy or a file job runs.
    void DropFlListDrop(const QStringList& files);
    // Disables the commands that change the list while a search, load or notice runs.
    void EnableListCommands();
    void listBusyChanged(bool busy);
    // Closing while a search, load, notice or file job runs stops it and closes once it has
    // ended: true when the close was put off.
    bool CloseWhenIdle();
    // A close put off by CloseWhenIdle happens once nothing runs any more (from the event loop,
    // after the operation's own code has unwound).
    void ClosePendingWhenIdle();

    // The file-index column's position among the columns (the last), -1 with no columns.
    int HiddenColumn() const;

signals:
    // The window has closed and saved everything: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void connectList();
    void connectModuleCommands();
    void connectWindowCommands();
    // Space in the list moves to the tag panel.
    void installListKeys();
    // The flat menu look on the menu bar, every drop-down and the list's pop-up menu.
    void styleMenus();
    void setStatusCounts();
    // The tag panel shows path where it showed the file shown (the same file re-read, or
    // renamed); while a tag write runs, as it ends, and not when the user chose another file
    // meanwhile.
    void refreshTagPanel(const QString& shown, const QString& path);
    // The tag panel shows no file.
    void clearTagPanel();
    // The file the tag panel shows, empty when none or without the panel.
    QString tagPanelFile() const;
    // The tag panel while it exists.
    TagView* tagView() const;
    void scrollToFirstSelected();
    // ClickToolBtn's work: the run and its failure box.
    void runModuleOperation(QAction* sender);

    Program& program_;
    ListSession& list_;

    // The components; their design names are their object names.
    QToolBar* toolBar_ = nullptr;       // ToolBar1
    QToolBar* moduleBar_ = nullptr;     // ToolBar: the module operations, inside ToolBar1
    QAction* moduleBarItem_ = nullptr;  // ToolBarItem: ToolBar's place in ToolBar1
    FileListView* listView_ = nullptr;  // lview
    StatusPanels* statusBar_ = nullptr; // Sbar
    ImageList images_;                  // IMG
    // Pictures in images_ before any module icon was added.
    int baseImageCount_ = 0;
    ListDropTarget* dropTarget_ = nullptr; // DropFl

    QMenuBar* menuBar_ = nullptr;      // Menu1
    QMenu* applicationMenu_ = nullptr; // AplikaciaM
    QMenu* fileMenu_ = nullptr;        // SuborM
    QMenu* listMenu_ = nullptr;        // ListM
    QMenu* viewMenu_ = nullptr;        // ZobrazitM
    QMenu* searchMenu_ = nullptr;      // SearchM
    QMenu* toolsMenu_ = nullptr;       // ToolsM
    QMenu* tagMenu_ = nullptr;         // ID3Tag
    QMenu* listPopup_ = nullptr;       // ViewPopup
    QMenu* searchPopup_ = nullptr;     // SearchP
    QMenu* toolsPopup_ = nullptr;      // ToolsP
    QAction* aboutItem_ = nullptr;     // About: the menu item of AboutX
    QAction* playSeparator_ = nullptr; // N9: the separator before PlayX in ViewPopup

    // The actions of ActList.
    QAction* exitAction_ = nullptr;         // ExitX
    QAction* focusListAction_ = nullptr;    // SetListX
    QAction* reloadAction_ = nullptr;       // ReFreshX
    QAction* findAction_ = nullptr;         // FindX
    QAction* clearListAction_ = nullptr;    // DelListX
    QAction* folderPanelAction_ = nullptr;  // FolderX
    QAction* largeIconsAction_ = nullptr;   // IconX
    QAction* smallIconsAction_ = nullptr;   // SmallIconX
    QAction* listStyleAction_ = nullptr;    // ListX
    QAction* reportAction_ = nullptr;       // ReportX
    QAction* settingsAction_ = nullptr;     // ConfigX
    QAction* aboutAction_ = nullptr;        // AboutX
    QAction* selectAllAction_ = nullptr;    // SelAllX
    QAction* tagPanelAction_ = nullptr;     // TagX
    QAction* listSettingsAction_ = nullptr; // ViewConfX
    QAction* toolsAction_ = nullptr;        // ToolsX
    QAction* playAction_ = nullptr;         // PlayX
    QAction* showTag1Action_ = nullptr;     // ID31
    QAction* showTag2Action_ = nullptr;     // ID32
    QAction* refreshAllAction_ = nullptr;   // RefreshMelX
    QAction* nextWindowAction_ = nullptr;   // NextWinX
    QAction* copyAction_ = nullptr;         // CopyFLX
    QAction* moveAction_ = nullptr;         // RemoveFLX
    QAction* copyHereAction_ = nullptr;     // CopyNowX
    QAction* moveHereAction_ = nullptr;     // RemoveNowX
    QAction* deleteAction_ = nullptr;       // DeleteFLX
    QAction* renameAction_ = nullptr;       // RenameX
    QList<QAction*> actions_;               // ActList
    // Esc while a search or load runs, wherever the keyboard is in the window: it stops them.
    QShortcut* stopSearchKey_ = nullptr; // StopSearchKey

    TIniOut* settingsStore_ = nullptr; // init: section Window of "Melvora.ini"

    bool shownOnce_ = false;
    // FormShow has run: from then on, choosing a folder shows it and searches it.
    bool mainShown_ = false;
    bool closePending_ = false;
    bool searchMenuStale_ = false;
    // The refresh of the tag panel put off until the tag write ends: the file shown and the path.
    std::optional<std::pair<QString, QString>> tagPanelRefresh_;
    SearchWindow* searchWindow_ = nullptr;
    QPointer<TDockPanel> folderPanel_;
    FolderTree* folderTree_ = nullptr; // the folder panel's, while folderPanel_ lives
    QPointer<TDockPanel> tagPanel_;
    TagView* tagView_ = nullptr;
    ColumnSearch* columnSearch_ = nullptr;
    SettingsDialog* settingsDialog_ = nullptr;
    PlayerWindow* player_ = nullptr;
    FileJobs* fileJobs_ = nullptr;
    ModuleManager* moduleManager_ = nullptr;
    // A module item's or button's click is being handled: a rebuild would free its action, so
    // a change of the table meanwhile rebuilds the menus after it (menusStale_).
    bool moduleClick_ = false;
    bool menusStale_ = false;
};
