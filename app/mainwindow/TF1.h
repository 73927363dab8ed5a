#pragma once

#include "mainwindow/FileListView.h"
#include "mainwindow/ImageList.h"
#include "state/WindowRoles.h"

#include "list/ColumnTable.h"
#include "list/ListSession.h"

#include "Records.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class DnArray;
class ModuleHost;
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
// actions; the tables and settings it keeps beside the program; the program-wide error box.
// Other windows reach it through F1 (MainState.h) and call the methods below; it reaches the
// windows created after it only through the roles they register (WindowRoles.h).
class TF1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TF1(QWidget* parent = nullptr);
    ~TF1() override;

    // --- What other windows reach (each action and widget also has its design name as object
    // name: the tests find them by it) ---
    // The file list's view; its lines change only through the list session.
    FileListView* listView() const { return lview; }
    // The list's store and its operations (a search's load, drops, notices, ...).
    ListSession& listSession() const { return *session_; }
    StatusPanels* statusPanels() const { return Sbar; }
    // The module table "Moduls.dat", which the module manager edits.
    DnArray* moduleTable() const { return Moduls; }
    const ImageList& images() const { return IMG; }
    // The action of the action list with that design name (such as "PlayX"); null when none.
    QAction* action(const QString& name) const;
    // The "&ID3 Tag" menu, which the tag panel fills, and its two tag-version items.
    QMenu* tagMenu() const { return ID3Tag; }
    QAction* tagV1Item() const { return ID31; }
    QAction* tagV2Item() const { return ID32; }
    // Whether the records a file's tags are read into were made (start-up went that far).
    bool tagRecordsMade() const { return Tag1Buf && Tag2Buf; }

    // --- Start-up, showing, closing, errors ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void ExitXExecute();
    // The program-wide error box; the program goes on afterwards.
    void ApplicationError(const QString& className, const QString& message);
    // The tag library's progress call-back: repaints without taking user input.
    static void TagCallback();
    // Writes the ".mdm" file type into the registry; throws RegistryError when it cannot.
    void SetRegister();

    // --- Columns and the column table ---
    // Checks the column table, repairs or rebuilds it, and saves it.
    void LoadConfig();
    // The column table's lines, and their replacement.
    ColumnTableLines ColumnTable() const;
    void SetColumnTable(const ColumnTableLines& lines);
    // The column table itself, which the settings dialog's column editor changes in place.
    DnArray* columnStore() const { return pole; }
    void createview();
    void UpdateView();
    void SaveColumns();

    // --- Lines (the list session reads and removes them) ---
    void UpdateLine(int line);
    void DeleteLine(int line);
    QString GetFilename(int line) const;
    int GetFilePos(const QString& path) const;
    void SetReady(bool ready);
    // The file index a line keeps in its hidden column (-1 when unreadable).
    int FileIndexOf(int line) const;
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
    void Detach(SearchWindow* window);
    void Detach(TagView* view);
    void Detach(ColumnSearch* window);
    void Detach(SettingsDialog* dialog);
    void Detach(PlayerWindow* player);
    void Detach(FileJobs* jobs);
    SearchWindow* searchWindow() const { return searchWindow_; }
    // The column search follows a change of the lines (a search, emptying, reloading, a save).
    void UpdateSearchView();

    // --- Module menus and tool bar (TF1ModuleMenus.cpp) ---
    // The program's module host, which runs the operations of the menus and buttons; the
    // program owns it and sets it once the main window exists. The menus and buttons follow
    // each change its installations make.
    void SetModuleHost(ModuleHost* host);
    // The module manager registers itself when it is created.
    void SetModuleManager(ModuleManager* manager) { moduleManager_ = manager; }
    void Detach(ModuleManager* manager);
    // Rebuilds the module items of ToolsM and ToolsP, the buttons of ToolBar and the module
    // pictures of IMG from the module table (enabled rows, in row order). The items and
    // buttons of a module whose operations are being listed are shown disabled until its
    // listing ends.
    void MenuTool();
    // The paths of the selected lines in list order, leaving out what a list text cannot carry
    // (FileListModel::pathsOfLines): what the file commands and module operations act on.
    QStringList SelectedPaths() const;
    // The same as a list text, each path followed by CR LF.
    QString SelFiles() const;
    // A module button or menu item: runs its row's operation over the selected lines, with the
    // module manager's window as its parent; a failure is shown in a box.
    void ClickToolBtn(QAction* sender);
    void ClickToolMenu(QAction* sender);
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

    // --- Search, list commands, sorting, notices (TF1ListCommands.cpp) ---
    void FindXExecute();
    void DelListXExecute();
    void ReFreshXExecute();
    // Sorts by the column, ascending; SelectedLine follows the tag panel's file.
    void lviewColumnClick(int column);
    // Sorts by SortColumn again (after an edit, a notice) and brings the first selected line
    // into view.
    void SortList();
    int lviewCompare(int line1, int line2) const;
    void lviewDblClick();
    // Plays the first selected line's file; nothing without a selected line.
    void PlayXExecute();
    void lviewKeyPress(int key);
    // Applies a notice of changed files (the exported UpdateFiles).
    void UpdateFiles(const QString& files, const QString& newNames);
    // Disables the commands that change the list while a search, load or notice runs.
    void EnableListCommands();
    void listBusyChanged(bool busy);
    // Closing while a search, load, notice or file job runs stops it and closes once it has
    // ended: true when the close was put off.
    bool CloseWhenIdle();
    // A close put off by CloseWhenIdle happens once nothing runs any more (from the event loop,
    // after the operation's own code has unwound).
    void ClosePendingWhenIdle();
    // Space in the list moves to the tag panel.
    void installListKeys();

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
    void connectModuleCommands();
    void connectWindowCommands();
    // The flat menu look on the menu bar, every drop-down and the list's pop-up menu.
    void styleMenus();
    void setStatusCounts();
    void trackSelectedLineBeforeLayout();
    // The tag panel shows path where it showed the file shown (the same file re-read, or
    // renamed); while a tag write runs, as it ends, and not when the user chose another file
    // meanwhile.
    void refreshTagPanel(const QString& shown, const QString& path);
    // The tag panel shows no file.
    void clearTagPanel();
    // The file the tag panel shows, empty when none or without the panel.
    QString tagPanelFile() const;
    // The tag panel while it exists and is not gone.
    TagView* tagView() const;
    void followSelectedLineAfterLayout();

    void scrollToFirstSelected();

    // The records a file's tags are read into; kept for the life of the window.
    std::unique_ptr<TTag1Rec> Tag1Buf = std::make_unique<TTag1Rec>();
    std::unique_ptr<TTag2Rec> Tag2Buf = std::make_unique<TTag2Rec>();
    // The list (the listed paths and the lines of lview) and its operations; it goes
    // before the views that show it.
    std::unique_ptr<ListSession> session_ = std::make_unique<ListSession>(*Tag1Buf, *Tag2Buf);

    // The components, under their design names.
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar = nullptr;    // module operations, inside ToolBar1
    QAction* ToolBarItem = nullptr; // ToolBar's place in ToolBar1
    FileListView* lview = new FileListView(*session_, this);
    StatusPanels* Sbar = nullptr;
    DnArray* Moduls = nullptr; // the module table "Moduls.dat"
    ImageList IMG;

    QMenuBar* Menu1 = nullptr;
    QMenu* AplikaciaM = nullptr;
    QMenu* SuborM = nullptr;
    QMenu* ListM = nullptr;
    QMenu* ZobrazitM = nullptr;
    QMenu* SearchM = nullptr;
    QMenu* ToolsM = nullptr;
    QMenu* ID3Tag = nullptr;
    QMenu* ViewPopup = nullptr;
    QMenu* SearchP = nullptr;
    QMenu* ToolsP = nullptr;
    QAction* About = nullptr; // the menu item of AboutX
    QAction* N9 = nullptr;    // the separator before PlayX in ViewPopup

    // The actions of ActList.
    QAction* ExitX = nullptr;
    QAction* SetListX = nullptr;
    QAction* ReFreshX = nullptr;
    QAction* FindX = nullptr;
    QAction* DelListX = nullptr;
    QAction* FolderX = nullptr;
    QAction* IconX = nullptr;
    QAction* SmallIconX = nullptr;
    QAction* ListX = nullptr;
    QAction* ReportX = nullptr;
    QAction* ConfigX = nullptr;
    QAction* AboutX = nullptr;
    QAction* SelAllX = nullptr;
    QAction* TagX = nullptr;
    QAction* ViewConfX = nullptr;
    QAction* ToolsX = nullptr;
    QAction* PlayX = nullptr;
    QAction* ID31 = nullptr;
    QAction* ID32 = nullptr;
    QAction* RefreshMelX = nullptr;
    QAction* NextWinX = nullptr;
    QAction* CopyFLX = nullptr;
    QAction* RemoveFLX = nullptr;
    QAction* CopyNowX = nullptr;
    QAction* RemoveNowX = nullptr;
    QAction* DeleteFLX = nullptr;
    QAction* RenameX = nullptr;
    QList<QAction*> ActList;
    // Esc while a search or load runs, wherever the keyboard is in the window: it stops them.
    QShortcut* StopSearchKey = nullptr;

    DnArray* pole = nullptr;       // the column table "Config.cfg"
    TIniOut* init = nullptr;       // section Window of "Melvora.ini"
    QList<QIcon> TagStatePictures; // SmallList and LargeList, in one icon per state

    bool shownOnce_ = false;
    bool closePending_ = false;
    bool searchMenuStale_ = false;
    // The refresh of the tag panel put off until the tag write ends: the file shown and the path.
    std::optional<std::pair<QString, QString>> tagPanelRefresh_;
    int selectedFileBeforeLayout_ = -1;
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
    // ClickToolBtn's work: the run and its failure box.
    void runModuleOperation(QAction* sender);
    ModuleHost* moduleHost_ = nullptr; // the program's, not the window's
    // A module item's or button's click is being handled: a rebuild would free its action, so
    // a change of the table meanwhile rebuilds the menus after it (menusStale_).
    bool moduleClick_ = false;
    bool menusStale_ = false;
};

// Commands that change the list (empty it, reload, rebuild the columns, take dropped files, the
// file commands, module operations, the refresh) are refused while a search, load or notice
// runs.
bool ListChangeRefused();
