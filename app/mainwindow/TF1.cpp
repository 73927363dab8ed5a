/*
 * Builds and runs the program's main window. The constructor makes the settings store, the central
 * file list view, the actions, menus, tool bar and status panels, and wires the list's signals and
 * the drop target; FormCreate then loads settings, tables and columns one failure-isolated step at
 * a time. The tag and folder panels arrive through SetTagPanel and SetFolderPanel. Other windows'
 * pointers are cleared by their Detach overloads when they go, so uses check the pointer first.
 * Busy state goes through SetReady, which pairs the wait cursor with the status bar's picture. The
 * counts, enabled commands and search menu are recomputed from the list model's signals, deferred
 * while a bulk update runs.
 */
#include "mainwindow/TF1.h"

#include "dock/TDockPanel.h"
#include "list/ColumnTable.h"
#include "list/FieldTable.h"
#include "list/TagWriteGuard.h"
#include "look/Pictures.h"
#include "mainwindow/ErrorBox.h"
#include "mainwindow/ListDropTarget.h"
#include "mainwindow/StatusPanels.h"
#include "program/Program.h"

#include "Application.h"
#include "CaughtException.h"
#include "Ormlet.h"
#include "ProcessMessages.h"
#include "dnarray/DnArray.h"
#include "iniout/TIniOut.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>

#include <functional>
#include <utility>

namespace {

// Status panels 2 to 4: the number of the list's entries, of lines and of selected lines.
const QString kCountCaptions[] = {QStringLiteral("Počet súborov: "),
                                  QStringLiteral("Počet načítaných súborov: "),
                                  QStringLiteral("Počet vybratých súborov: ")};

// A menu item with a caption of its own that runs an action, follows its enabled and visible
// state and shows its short cut without taking it (the action keeps the one short cut).
QAction* proxyItem(QMenu* menu, QAction* action, const QString& caption) {
    // The item is a separate action owned by the menu, so the menu can label it differently from
    // the action it stands for, as "&O programe..." does for AboutX.
    auto* item = new QAction(menu);
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // Text after a tab goes into the menu's short-cut column; when the action has no short cut,
    // only the caption shows.
    item->setText(keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys);
    item->setIcon(action->icon());
    item->setStatusTip(action->statusTip());
    item->setToolTip(action->toolTip());
    // The item forwards through trigger(), so every handler connected to the action runs,
    // including those connected after this item was made.
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    QObject::connect(action, &QAction::changed, item, follow);
    // The direct call copies the action's state as it is now; the connection above only catches
    // later changes.
    follow();
    menu->addAction(item);
    return item;
}

// Runs one step of creating or closing the window; a failure is shown in the error box and
// the caller goes on with its next step.
void step(const std::function<void()>& work) {
    try {
        // Any exception is caught here, so one failed step in FormCreate or FormClose cannot skip
        // the steps after it.
        work();
    } catch (...) {
        Application::reportCurrentException();
    }
}

} // namespace

TF1::TF1(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), list_(program.list()) {
    setObjectName(QStringLiteral("F1"));
    setWindowTitle(QStringLiteral("Melvora"));
    setWindowIcon(pictures::programIcon());
    resize(1024, 700);
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);

    // The images go in before any action or menu is built, since the specs' picture numbers and
    // pictures::Find and the like are looked up in images_ by index.
    for (const QIcon& icon : pictures::mainImages())
        images_.add(icon);
    settingsStore_ = new TIniOut(this);
    settingsStore_->setObjectName(QStringLiteral("init"));
    settingsStore_->setItems({
        QStringLiteral("LView;ViewStyle;vsReport;Window;ViewStyle;1;0"),
        QStringLiteral("TagX;Checked;True;Window;ViewTag;1;0"),
        QStringLiteral("FolderX;Checked;True;Window;ViewFolder;1;0"),
        QStringLiteral("lview;Font;;Window;ListviewFont;1;0"),
    });

    list_.setPictures(pictures::tagStateImages());
    listView_ = new FileListView(list_, this);
    listView_->setObjectName(QStringLiteral("lview"));
    setCentralWidget(listView_);

    // The order matters. Every later build step and connection uses the action pointers that
    // buildActions fills, lviewCustomDraw touches the menus, and the counts write to the status
    // bar.
    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    connectList();
    connectModuleCommands();
    connectWindowCommands();
    styleMenus();
    // The drop target of files from the file manager.
    dropTarget_ = new ListDropTarget(*listView_, [this] {
        // A job's list must not change under it, nor may a load freeze it.
        return !list_.busy() && !(fileJobs_ && fileJobs_->JobRunning());
    });
    dropTarget_->setObjectName(QStringLiteral("DropFl"));
    connect(dropTarget_, &ListDropTarget::dropped, this, &TF1::DropFlListDrop);

    // FormCreate runs last, when the actions, menus, status bar and list view it touches all
    // exist.
    FormCreate();
}

TF1::~TF1() {
    // The windows made after this one detach from it as they go. Its children would go only
    // once it is no main window any more, so they go first, while it is whole.
    QList<QPointer<QObject>> windows;
    // A null role is skipped. Each window is held in a QPointer, so one already deleted along with
    // an earlier one reads as null, and deleting null does nothing.
    const auto collect = [&windows](auto* role) {
        if (auto* window = dynamic_cast<QObject*>(role))
            windows.append(window);
    };
    collect(searchWindow_);
    collect(tagView_);
    collect(folderTree_);
    collect(columnSearch_);
    collect(settingsDialog_);
    collect(player_);
    collect(fileJobs_);
    collect(moduleManager_);
    for (const QPointer<QObject>& window : std::as_const(windows))
        delete window.data();
    // Both the error handler and the tag callback call into this window, so they are unset before
    // it is gone.
    Application::setErrorHandler({});
    SetCallback(nullptr);
}

void TF1::connectList() {
    const FileListModel* model = listView_->model();
    // The selection first decides what the tag panel shows; then the commands and counts follow
    // the new selection.
    connect(listView_, &FileListView::selectionChanged, this, [this](bool selected) {
        lviewSelectItem(selected);
        lviewCustomDraw();
    });
    connect(listView_, &FileListView::contextMenuRequested, this,
            [this](const QPoint& at) { listPopup_->popup(at); });
    connect(listView_, &FileListView::columnClicked, this, &TF1::lviewColumnClick);
    connect(listView_, &FileListView::lineActivated, this, [this] { lviewDblClick(); });
    installListKeys();
    // The panel shows no file that has left the list (its line follows the file otherwise).
    connect(&list_, &ListSession::panelLineGone, this, &TF1::clearTagPanel);
    // Enabling, counts and the search menu follow the lines and the columns.
    // A bulk load rebuilds the search menu once, at its end.
    // The enabling and counts too: per line they would cost more than reading the file.
    auto linesChanged = [this] {
        // During a bulk update only the flag is set; the updateEnded handler below catches up
        // once.
        if (listView_->updating()) {
            searchMenuStale_ = true;
            return;
        }
        lviewCustomDraw();
        // An empty list keeps its old search menu, which lviewCustomDraw has just disabled.
        if (listView_->model()->lineCount() > 0)
            LoadSearchMenu();
    };
    connect(listView_, &FileListView::updateEnded, this, [this] {
        lviewCustomDraw();
        // std::exchange reads and clears the flag together, so it is reset even when the list is
        // empty and the menu is left alone.
        if (std::exchange(searchMenuStale_, false) && listView_->model()->lineCount() > 0)
            LoadSearchMenu();
    });
    // The same handler serves inserts, removals, resets and layout changes such as a sort.
    connect(model, &QAbstractItemModel::rowsInserted, this, linesChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, linesChanged);
    connect(model, &QAbstractItemModel::modelReset, this, linesChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, linesChanged);
    // Entries without lines count too; while a search or load runs, once at its end.
    connect(model, &FileListModel::entriesChanged, this, [this] {
        if (!listView_->updating() && !list_.busy())
            setStatusCounts();
    });

    // What the list session does reaches the tag panel, the commands and the busy picture.
    connect(&list_, &ListSession::busyChanged, this, &TF1::listBusyChanged);
    connect(&list_, &ListSession::lineReread, this, [this](const QString& path) {
        // A re-read line reaches the panel only when it is the file the panel shows; the old and
        // new paths are the same here.
        if (path == tagPanelFile())
            refreshTagPanel(path, path);
    });
    connect(&list_, &ListSession::lineMoved, this,
            [this](int line, const QString& from, const QString& to) {
                // The match is by line, since the path has changed. refreshTagPanel then checks
                // that the panel still shows the old path before it loads the new one.
                if (line == list_.panelLine())
                    refreshTagPanel(from, to);
            });
    connect(&list_, &ListSession::noticeBegins, this, [this] { SetReady(false); });
    connect(&list_, &ListSession::noticeEnds, this, [this] {
        const Settings& settings = program_.settings();
        // Read from program_.settings(), and acts only with both options on. The busy picture
        // stays up until the sort has run.
        if (settings.option(Setting::AutoSort) && settings.option(Setting::SortAfterEdit))
            SortList();
        SetReady(true);
    });
}

// ---------------------------------------------------------------------------------------------
// Actions, menus, tool bar, status bar

void TF1::buildActions() {
    // One row per action: target receives the new action, and a picture of -1 leaves the action
    // without an icon.
    struct Spec {
        QAction** target;
        const char* name;
        const char* category;
        const char* caption;
        const char* hint;
        QKeySequence keys;
        int picture;
    };
    using namespace pictures;
    const Spec specs[] = {
        {&exitAction_, "ExitX", "Aplikácia", "Skončiť", "Skončiť",
         QKeySequence(Qt::ALT | Qt::Key_F4), Exit},
        {&focusListAction_, "SetListX", "Ostatné", "SetListX", "",
         QKeySequence(Qt::CTRL | Qt::Key_L), -1},
        {&reloadAction_, "ReFreshX", "List", "&Znovu načítať informácie",
         "Znovu načítať informácie o súboroch", QKeySequence(Qt::Key_F4), Reload},
        {&findAction_, "FindX", "List", "&Vyhľadať", "Vyhľadať súbory MP3",
         QKeySequence(Qt::Key_F3), Find},
        {&clearListAction_, "DelListX", "List", "&Vymazať list", "Vymazať list",
         QKeySequence(Qt::Key_F2), ClearList},
        {&folderPanelAction_, "FolderX", "Zobraziť", "&Priečinky", "",
         QKeySequence(Qt::CTRL | Qt::Key_P), Folders},
        {&largeIconsAction_,
         "IconX",
         "Zobraziť",
         "&Veľké ikony",
         "Zobraziť veľké ikony",
         {},
         LargeIcons},
        {&smallIconsAction_,
         "SmallIconX",
         "Zobraziť",
         "M&alé ikony",
         "Zobraziť malé ikony",
         {},
         SmallIcons},
        {&listStyleAction_, "ListX", "Zobraziť", "&Zoznam", "Zobraziť zoznam", {}, ListStyle},
        {&reportAction_, "ReportX", "Zobraziť", "P&odrobnosti", "Zobraziť podrobnosti", {}, Report},
        {&settingsAction_, "ConfigX", "Aplikácia", "&Nastavenia...", "Nastavenia...   ",
         QKeySequence(Qt::CTRL | Qt::Key_N), pictures::Settings},
        {&aboutAction_, "AboutX", "Aplikácia", "O programe...", "", {}, pictures::About},
        {&selectAllAction_, "SelAllX", "Ostatné", "SelAllX", "", QKeySequence(Qt::CTRL | Qt::Key_A),
         -1},
        {&tagPanelAction_, "TagX", "Zobraziť", "ID3 &Tag", "", QKeySequence(Qt::CTRL | Qt::Key_I),
         TagPanel},
        {&listSettingsAction_,
         "ViewConfX",
         "Ostatné",
         "Nastavenie...",
         "Nastavenie...",
         {},
         pictures::Settings},
        {&toolsAction_, "ToolsX", "Nástroje", "Pridať alebo odobrať...",
         "Pridať alebo odobrať nástroje", QKeySequence(Qt::CTRL | Qt::Key_M), Tools},
        {&playAction_, "PlayX", "List", "&Prehrať", "Prehrať označenú skladbu", {}, Play},
        {&showTag1Action_, "ID31", "ID3Tag", "Zobraziť ID3V&1", "Zobraziť ID3V1",
         QKeySequence(Qt::ALT | Qt::Key_F1), Tag1},
        {&showTag2Action_, "ID32", "ID3Tag", "Zobraziť ID3V&2", "Zobraziť ID3V2",
         QKeySequence(Qt::ALT | Qt::Key_F2), Tag2},
        {&refreshAllAction_, "RefreshMelX", "Aplikácia", "Aktualizovať",
         "Aktualizuje priečinky a moduly", QKeySequence(Qt::CTRL | Qt::Key_R), RefreshAll},
        {&nextWindowAction_, "NextWinX", "Ostatné", "NextWinX", "",
         QKeySequence(Qt::CTRL | Qt::Key_Tab), -1},
        {&copyAction_, "CopyFLX", "Súbor", "&Kopírovať", "Kopírovať označené súbory",
         QKeySequence(Qt::Key_F5), CopyFiles},
        {&moveAction_, "RemoveFLX", "Súbor", "&Presunúť", "Presunúť označené súbory",
         QKeySequence(Qt::Key_F6), MoveFiles},
        {&copyHereAction_, "CopyNowX", "Súbor", "&Kopírovať", "", {}, CopyFiles},
        {&moveHereAction_, "RemoveNowX", "Súbor", "&Presunúť", "", {}, MoveFiles},
        {&deleteAction_, "DeleteFLX", "Súbor", "&Zmazať", "Zmazať označené súbory",
         QKeySequence(Qt::Key_F8), DeleteFiles},
        {&renameAction_, "RenameX", "Súbor", "Premenovať", "", QKeySequence(Qt::Key_F7), Rename},
    };
    for (const Spec& spec : specs) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromUtf8(spec.name));
        action->setProperty("Category", QString::fromUtf8(spec.category));
        action->setText(QString::fromUtf8(spec.caption));
        const QString hint = QString::fromUtf8(spec.hint);
        action->setStatusTip(hint);
        // An empty hint gives the tool tip the action's icon text. A hint is trimmed for the tool
        // tip only, so "Nastavenia...   " keeps its trailing spaces in the status tip.
        action->setToolTip(hint.isEmpty() ? action->iconText() : hint.trimmed());
        action->setShortcut(spec.keys);
        if (spec.picture >= 0)
            action->setIcon(images_.icon(spec.picture));
        // Every short cut works wherever the focus is in the window.
        addAction(action);
        *spec.target = action;
        // actions_ holds every action from the table above, in table order, for the lookup by name
        // in action().
        actions_.append(action);
    }

    folderPanelAction_->setCheckable(true);
    tagPanelAction_->setCheckable(true);
    // The group is exclusive, so checking one view style unchecks the other three.
    auto* styles = new QActionGroup(this);
    for (QAction* action :
         {largeIconsAction_, smallIconsAction_, listStyleAction_, reportAction_}) {
        action->setCheckable(true);
        styles->addAction(action);
    }

    connect(exitAction_, &QAction::triggered, this, &TF1::ExitXExecute);
    connect(settingsAction_, &QAction::triggered, this, &TF1::ConfigXExecute);
    connect(listSettingsAction_, &QAction::triggered, this, &TF1::ViewConfXExecute);
    const std::pair<QAction*, FileListView::TViewStyle> styleActions[] = {
        {largeIconsAction_, FileListView::vsIcon},
        {smallIconsAction_, FileListView::vsSmallIcon},
        {listStyleAction_, FileListView::vsList},
        {reportAction_, FileListView::vsReport},
    };
    for (const auto& [action, style] : styleActions) {
        // Copied into the lambda: clang before 16 cannot capture a structured binding.
        connect(action, &QAction::triggered, this, [this, style = style] {
            // The view's style is set first and SetViewStyle then reads it back, so the checked
            // item matches what the view took.
            listView_->setViewStyle(style);
            SetViewStyle();
        });
    }
    connect(selectAllAction_, &QAction::triggered, this, [this] {
        // On an empty list there is nothing to select, and no wait cursor is shown.
        if (listView_->model()->lineCount() == 0)
            return;
        SetReady(false);
        // beginUpdate and endUpdate bracket the selection, so the view reports updating() while
        // every line is being selected.
        listView_->beginUpdate();
        listView_->selectAll();
        listView_->endUpdate();
        SetReady(true);
    });
    connect(folderPanelAction_, &QAction::triggered, this, [this] {
        SetReady(false);
        SetFolderWin();
        SetReady(true);
    });
    connect(tagPanelAction_, &QAction::triggered, this, [this] {
        SetReady(false);
        SetTagWin();
        SetReady(true);
    });
    connect(findAction_, &QAction::triggered, this, &TF1::FindXExecute);
    stopSearchKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopSearchKey_->setObjectName(QStringLiteral("StopSearchKey"));
    stopSearchKey_->setEnabled(false); // while the search window is busy
    // searchWindow_ may have been detached; Escape then does nothing.
    connect(stopSearchKey_, &QShortcut::activated, this, [this] {
        if (searchWindow_)
            searchWindow_->Cancel();
    });
    connect(clearListAction_, &QAction::triggered, this, &TF1::DelListXExecute);
    connect(reloadAction_, &QAction::triggered, this, &TF1::ReFreshXExecute);
    connect(playAction_, &QAction::triggered, this, &TF1::PlayXExecute);
    // ID31 and ID32 get their handlers from the tag panel; the file commands with the window
    // that runs them; ToolsX with the module menus (TF1ModuleMenus.cpp); AboutX, RefreshMelX,
    // SetListX and NextWinX in TF1WindowCommands.cpp.
}

void TF1::buildMenus() {
    menuBar_ = menuBar();
    menuBar_->setObjectName(QStringLiteral("Menu1"));

    applicationMenu_ = menuBar_->addMenu(QStringLiteral("&Aplikácia"));
    applicationMenu_->setObjectName(QStringLiteral("AplikaciaM"));
    // Only the About item is kept in a member; the other proxy items stay reachable only through
    // their menu.
    aboutItem_ = proxyItem(applicationMenu_, aboutAction_, QStringLiteral("&O programe..."));
    aboutItem_->setObjectName(QStringLiteral("About"));
    applicationMenu_->addSeparator();
    applicationMenu_->addAction(settingsAction_);
    proxyItem(applicationMenu_, refreshAllAction_, QStringLiteral("&Aktualizovať"));
    applicationMenu_->addSeparator();
    proxyItem(applicationMenu_, exitAction_, QStringLiteral("&Skončiť"));

    fileMenu_ = menuBar_->addMenu(QStringLiteral("&Súbor"));
    fileMenu_->setObjectName(QStringLiteral("SuborM"));
    fileMenu_->addActions({copyAction_, moveAction_, renameAction_, deleteAction_});

    listMenu_ = menuBar_->addMenu(QStringLiteral("&List"));
    listMenu_->setObjectName(QStringLiteral("ListM"));
    listMenu_->addActions({clearListAction_, findAction_, reloadAction_});
    listMenu_->addSeparator();
    // The search submenu starts empty. fillSearchMenu fills it with the list's columns when lines
    // change or the List menu opens.
    searchMenu_ = listMenu_->addMenu(images_.icon(pictures::Find), QStringLiteral("Hľadať"));
    searchMenu_->setObjectName(QStringLiteral("SearchM"));
    searchMenu_->menuAction()->setStatusTip(QStringLiteral("Hľadať v liste"));
    listMenu_->addSeparator();
    listMenu_->addAction(playAction_);
    // It is refilled on every opening, so changed columns show even when no line change has
    // rebuilt it.
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        if (listView_->model()->lineCount() > 0)
            LoadSearchMenu();
    });

    viewMenu_ = menuBar_->addMenu(QStringLiteral("&Zobraziť"));
    viewMenu_->setObjectName(QStringLiteral("ZobrazitM"));
    viewMenu_->addActions({folderPanelAction_, tagPanelAction_});
    viewMenu_->addSeparator();
    viewMenu_->addActions({largeIconsAction_, smallIconsAction_, listStyleAction_, reportAction_});

    toolsMenu_ = menuBar_->addMenu(QStringLiteral("&Nástroje"));
    toolsMenu_->setObjectName(QStringLiteral("ToolsM"));
    proxyItem(toolsMenu_, toolsAction_, QStringLiteral("&Pridať alebo odobrať..."));
    toolsMenu_->addSeparator();

    tagMenu_ = menuBar_->addMenu(QStringLiteral("&ID3 Tag"));
    tagMenu_->setObjectName(QStringLiteral("ID3Tag"));
    tagMenu_->addActions({showTag1Action_, showTag2Action_});
    tagMenu_->addSeparator();
    // The tag panel adds its save, re-read, copy, move and delete items here.

    listPopup_ = new QMenu(this);
    listPopup_->setObjectName(QStringLiteral("ViewPopup"));
    QMenu* styles = listPopup_->addMenu(QStringLiteral("Zobraziť"));
    styles->addActions({largeIconsAction_, smallIconsAction_, listStyleAction_, reportAction_});
    listPopup_->addSeparator();
    listPopup_->addActions({clearListAction_, reloadAction_});
    listPopup_->addSeparator();
    searchPopup_ = listPopup_->addMenu(images_.icon(pictures::Find), QStringLiteral("Hľadať"));
    searchPopup_->setObjectName(QStringLiteral("SearchP"));
    searchPopup_->menuAction()->setStatusTip(QStringLiteral("Hľadať v liste"));
    toolsPopup_ = listPopup_->addMenu(images_.icon(pictures::Tools), QStringLiteral("&Nástroje"));
    toolsPopup_->setObjectName(QStringLiteral("ToolsP"));
    toolsPopup_->addAction(toolsAction_);
    toolsPopup_->addSeparator();
    // Kept in a member so that lviewCustomDraw can hide it, along with the search and tools
    // submenus, while the list has no lines.
    playSeparator_ = listPopup_->addSeparator();
    playSeparator_->setObjectName(QStringLiteral("N9"));
    listPopup_->addAction(playAction_);
    listPopup_->addSeparator();
    listPopup_->addActions({copyAction_, moveAction_, renameAction_, deleteAction_});
    listPopup_->addSeparator();
    listPopup_->addAction(listSettingsAction_);
    // The popup's search submenu is refilled each time the popup opens, from the columns at that
    // moment.
    connect(listPopup_, &QMenu::aboutToShow, this, &TF1::ViewPopupPopup);
}

void TF1::buildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Panel nástrojov"), this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    toolBar_->addAction(settingsAction_);
    toolBar_->addSeparator();
    toolBar_->addActions({clearListAction_, findAction_, reloadAction_});
    toolBar_->addSeparator();
    toolBar_->addActions({folderPanelAction_, tagPanelAction_});
    toolBar_->addSeparator();
    toolBar_->addActions({largeIconsAction_, smallIconsAction_, listStyleAction_, reportAction_});
    toolBar_->addSeparator();
    toolBar_->addAction(toolsAction_);
    toolBar_->addSeparator();

    // The module operations' buttons (one per enabled operation) sit in a bar of their own.
    moduleBar_ = new QToolBar(toolBar_);
    moduleBar_->setObjectName(QStringLiteral("ToolBar"));
    moduleBar_->setIconSize(toolBar_->iconSize());
    moduleBar_->setMovable(false);
    // The style sheet drops the nested bar's border, so its buttons look like part of the main
    // tool bar.
    moduleBar_->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    moduleBarItem_ = toolBar_->addWidget(moduleBar_);
}

void TF1::buildStatusBar() {
    statusBar_ = new StatusPanels(this);
    statusBar_->setObjectName(QStringLiteral("Sbar"));
    statusBar_->setPictures(images_.icon(pictures::Ready), images_.icon(pictures::Busy));
    // Each count panel reserves the width of its caption followed by six digits. For example,
    // panel 2 is at least as wide as "Počet súborov: 000000" needs.
    for (int i = 0; i < 3; ++i)
        statusBar_->reserveRoom(2 + i, kCountCaptions[i] + QStringLiteral("000000"));
    setStatusBar(statusBar_);
}

// ---------------------------------------------------------------------------------------------
// Creation, showing, closing, errors

void TF1::FormCreate() {
    // Each step reports its own failure through the error box, and creation goes on, so the
    // window always gets its settings, tables and columns.
    Application::setErrorHandler([this](const QString& className, const QString& message) {
        // From now on, errors reported through Application appear in a box over this window.
        ShowErrorBox(className, message, this);
    });
    SetCallback(&TF1::TagCallback);
    step([this] { program_.registerModuleFileType(); });
    baseImageCount_ = images_.count();
    program_.makeModuleFolder();

    step([this] {
        settingsStore_->setFileName(program_.settingsFile());
        settingsStore_->Load();
    });
    // Runs after the settings store has loaded, so the checked style action matches the view's
    // style as it now stands.
    SetViewStyle();

    // A missing or unreadable table leaves the table empty; the check below rebuilds it.
    program_.loadTables();
    // The order is needed: the column table is checked before createview builds the columns from
    // it, and the search menu is filled from those columns.
    step([this] { program_.columns().check(); });
    step([this] { createview(); });
    step([this] { LoadSearchMenu(); });
    // The current folder is shown already here; FormShow writes it again once the window is shown.
    statusBar_->setPanelText(5, program_.currentFolder());
    lviewCustomDraw();
}

void TF1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shownOnce_ limits FormShow to the first show; later show events change nothing.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TF1::FormShow() {
    SetFolderWin();
    SetTagWin();
    // From here on, SetDir updates the status bar and may start a search; before this, it only
    // records the folder.
    mainShown_ = true;
    statusBar_->setPanelText(5, program_.currentFolder());
}

void TF1::closeEvent(QCloseEvent* event) {
    // When CloseWhenIdle returns true the close is refused for now: nothing is saved and Closed is
    // not emitted.
    if (CloseWhenIdle()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Closed is emitted only after the saves in FormClose have run.
    emit Closed();
}

void TF1::FormClose() {
    // A failed save is reported and the other saves still run; the window always closes.
    step([this] {
        // folderPanel_ and player_ are checked directly. The tag panel goes through tagView(),
        // which needs both its dock panel and its view.
        if (folderPanel_)
            folderPanel_->Savedata();
    });
    step([this] {
        if (tagView())
            tagPanel_->Savedata();
    });
    step([this] {
        if (player_)
            player_->SaveData();
    });
    // SaveColumns writes the view's widths into the column table before the table itself is saved.
    step([this] { SaveColumns(); });
    step([this] { program_.columns().save(); });
    step([this] { program_.moduleTable().SaveTable(); });
    step([this] { settingsStore_->Save(); });
}

void TF1::ExitXExecute() {
    try {
        // If closing throws, the failure is logged and the application is told to quit, so the
        // Exit command still ends the program.
        close();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        QCoreApplication::quit();
    }
}

void TF1::TagCallback() {
    // Called through the callback FormCreate installs, which the destructor clears again.
    platform::processMessagesWithoutInput();
}

// ---------------------------------------------------------------------------------------------
// Columns

void TF1::createview() {
    // The list's columns are rebuilt from the column table's lines, with the view's default widths
    // for its current font.
    list_.setColumns(ListColumns(program_.columns().lines(), listView_->defaultColumnWidths()));
}

void TF1::UpdateView() {
    // The columns the table gives, applied to those the list has (the same set and order).
    const QList<FileListModel::Column> columns =
        ListColumns(program_.columns().lines(), listView_->defaultColumnWidths());
    // Only columns before the hidden last one get a new look, and never past the second-to-last
    // entry of the table's columns. For example, with 8 columns in the list, columns 0 to 6 get
    // their width and alignment.
    for (int column = 0; column < HiddenColumn() && column < columns.size() - 1; ++column)
        list_.setColumnLook(column, columns[column].width, columns[column].alignment);
}

void TF1::SaveColumns() {
    const ColumnWidths defaults = listView_->defaultColumnWidths();
    DnArray& table = program_.columns().table();
    for (int column = 0; column < HiddenColumn(); ++column) {
        // The column's caption is mapped to its tag field number, which is what the table rows
        // hold in their ccKind cell.
        const int kind = TagFieldIndex(listView_->model()->column(column).caption);
        // At most the first 14 table rows are searched, and only the first row whose kind cell
        // holds that number gets the width. For example, kind 3 matches a row with "3" in ccKind.
        for (quint32 r = 0; r < table.Lines() && r < 14; ++r) {
            if (table.GetCell(ccKind, r) == QString::number(kind)) {
                table.SetCell(ccWidth, r,
                              StoredColumnWidth(kind, listView_->columnWidth(column), defaults));
                break;
            }
        }
    }
}

int TF1::HiddenColumn() const {
    // The last column is the hidden one, so its index is the column total minus one; the loops
    // over visible columns stop before it.
    return listView_->model()->columnTotal() - 1;
}

// ---------------------------------------------------------------------------------------------
// Lines

QAction* TF1::action(const QString& name) const {
    // A linear search over the actions made in buildActions; an unknown name gives null.
    for (QAction* item : actions_) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

void TF1::LoadLines(int first, int last) {
    // The wait cursor and the busy picture frame the reading of lines first to last.
    SetReady(false);
    list_.readLines(first, last);
    SetReady(true);
}

void TF1::SetReady(bool ready) {
    // The override cursor is pushed or popped only when the state changes. Two SetReady(false)
    // calls in a row push one cursor, and one SetReady(true) removes it.
    if (ready != statusBar_->ready()) {
        if (ready)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    statusBar_->setReady(ready);
    // repaint rather than update draws the picture at once, because the work that follows
    // SetReady(false) may keep the event loop from running.
    statusBar_->repaint(statusBar_->panelRect(1));
}

void TF1::refreshTagPanel(const QString& shown, const QString& path) {
    // A job that writes tags over several files takes the values to write from the panel:
    // showing a file again in the middle of it would hand the next files that file's stored
    // values. The panel shows the file as the job ends, before any user input: shown later, it
    // would put the stored texts back beside boxes the user has ticked since, and the next save
    // would write those instead of what was typed.
    TagWrites& writes = program_.tagWrites();
    if (writes.running()) {
        // Only the first refresh during a run registers an afterWrite callback. Later ones just
        // replace the stored pair, so the callback shows the latest request.
        const bool queued = tagPanelRefresh_.has_value();
        tagPanelRefresh_ = std::pair{shown, path};
        if (!queued) {
            // The QPointer makes the callback do nothing if the window is gone by the time the
            // writes end.
            writes.afterWrite([window = QPointer<TF1>(this)] {
                if (!window || !window->tagPanelRefresh_)
                    return;
                // The pending pair is cleared before the call, so the call can queue a new refresh
                // if writes are running again.
                const auto [was, now] = *std::exchange(window->tagPanelRefresh_, std::nullopt);
                window->refreshTagPanel(was, now);
            });
        }
        return;
    }
    // The user may have chosen another file meanwhile.
    TagView* view = tagView();
    if (!view || view->shownFile() != shown)
        return;
    // The panel's failures are not the list's.
    try {
        view->UpdateData(path);
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

void TF1::clearTagPanel() {
    if (TagView* view = tagView()) {
        view->UpdateData(QString()); // no file to refresh or save to either
        view->Clear();
    }
}

QString TF1::tagPanelFile() const {
    const TagView* view = tagView();
    return view ? view->shownFile() : QString();
}

TagView* TF1::tagView() const {
    // The view counts only while its dock panel is set as well; if either is missing, this gives
    // null.
    return tagPanel_ ? tagView_ : nullptr;
}

void TF1::lviewSelectItem(bool selected) {
    const int count = listView_->selectedCount();
    // The panel line follows a single selection only; with several lines selected it keeps the
    // line it had.
    if (count == 1)
        list_.setPanelLine(listView_->firstSelected());
    TagView* view = tagView();
    // A line left alone by deselecting the others is shown too, since the save writes to it;
    // when the panel shows it already, what was typed there stays.
    const QString panelFile = listView_->model()->fileNameOf(list_.panelLine());
    // For example, the user deselects two of three selected lines: count is 1 and selected is
    // false, so the file loads only if the panel shows some other file.
    if (view && count == 1 && (selected || view->shownFile() != panelFile)) {
        SetReady(false);
        try {
            view->UpdateData(panelFile);
        } catch (...) {
            warnCaught(Q_FUNC_INFO);
        }
        SetReady(true);
    }
    // With nothing selected, the panel line becomes -1 and the panel is emptied.
    if (count == 0) {
        list_.setPanelLine(-1);
        if (view)
            view->Clear();
    }
}

void TF1::lviewCustomDraw() {
    const int selected = listView_->selectedCount();
    const int lines = listView_->model()->lineCount();
    // Rename needs exactly one selected line; copy, move and delete need one or more; the
    // list-wide commands below need at least one line.
    renameAction_->setEnabled(selected == 1);
    for (QAction* action : {copyAction_, moveAction_, deleteAction_})
        action->setEnabled(selected >= 1);
    const bool any = lines > 0;
    for (QAction* action : {clearListAction_, reloadAction_, playAction_})
        action->setEnabled(any);
    // The menu bar's search menu is only disabled, while the popup hides its search and tools
    // submenus and the play separator.
    searchMenu_->menuAction()->setEnabled(any);
    searchPopup_->menuAction()->setVisible(any);
    playSeparator_->setVisible(any);
    toolsPopup_->menuAction()->setVisible(any);
    setStatusCounts();
    EnableListCommands();
}

void TF1::setStatusCounts() {
    // For example, with 12 entries, 10 lines and 2 selected, panels 2 to 4 show their captions
    // followed by 12, 10 and 2.
    const qsizetype counts[] = {listView_->model()->entryCount(), listView_->model()->lineCount(),
                                listView_->selectedCount()};
    for (int i = 0; i < 3; ++i)
        statusBar_->setPanelText(2 + i, kCountCaptions[i] + QString::number(counts[i]));
}

// ---------------------------------------------------------------------------------------------
// View style, search menus, panels, settings

void TF1::SetViewStyle() {
    const FileListView::TViewStyle style = listView_->ViewStyle();
    largeIconsAction_->setChecked(style == FileListView::vsIcon);
    smallIconsAction_->setChecked(style == FileListView::vsSmallIcon);
    listStyleAction_->setChecked(style == FileListView::vsList);
    reportAction_->setChecked(style == FileListView::vsReport);
}

namespace {

void fillSearchMenu(QMenu* menu, TF1* window) {
    const FileListModel* model = window->listView()->model();
    // clear() deletes the items the menu owns, and their connections with them, before one item
    // per visible column is added.
    menu->clear();
    // The bound leaves out the last column, the hidden one.
    for (int column = 0; column < model->columnTotal() - 1; ++column) {
        QAction* item = menu->addAction(model->column(column).caption);
        // Each item carries its column index as data and passes it to SearchView. The window is
        // the connection's context, so the link goes when the window goes.
        item->setData(column);
        QObject::connect(item, &QAction::triggered, window,
                         [window, column] { window->SearchView(column); });
    }
}

} // namespace

void TF1::LoadSearchMenu() {
    fillSearchMenu(searchMenu_, this);
}

void TF1::ViewPopupPopup() {
    fillSearchMenu(searchPopup_, this);
}

void TF1::SearchView(int column) {
    try {
        // Without a column search window the command does nothing; a failure is logged, not passed
        // on.
        if (columnSearch_)
            columnSearch_->Execute(column);
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

void TF1::UpdateSearchView() {
    if (columnSearch_)
        columnSearch_->Update();
}

void TF1::RunConfig(int page) {
    // Widths are saved into the column table first, so the table holds the view's current widths
    // while the dialog runs.
    SaveColumns();
    if (!settingsDialog_)
        return;
    // The font is taken before the dialog runs, so a font change on its own can be detected
    // afterwards.
    const QFont font = listView_->font();
    const int level = settingsDialog_->RunOnPage(page);
    // For level 2 the columns are rebuilt and every entry from 0 to entryCount − 1 is read again,
    // through the search window when there is one. Level 1, or a new font, only reapplies widths
    // and alignments.
    if (level == 2) {
        createview();
        if (searchWindow_)
            searchWindow_->LoadDataMP3(0, listView_->model()->entryCount() - 1);
        else
            LoadLines(0, listView_->model()->entryCount() - 1);
        // The column search found its column again by caption (or closed); show the new lines.
        UpdateSearchView();
    } else if (level == 1 || listView_->font() != font) {
        // A new font gives the columns kept at their default widths the defaults of that font.
        UpdateView();
    }
}

void TF1::ConfigXExecute() {
    // The search menu is refilled after the dialog, since the column captions may have changed;
    // ViewConfXExecute does the same.
    RunConfig(1);
    LoadSearchMenu();
}

void TF1::ViewConfXExecute() {
    RunConfig(2);
    LoadSearchMenu();
}

void TF1::SetFolderPanel(TDockPanel* panel, FolderTree* tree) {
    folderPanel_ = panel;
    folderTree_ = tree;
    // The guard stops a loop: unchecking the action calls SetFolderWin, whose ClosePanel may emit
    // panelClosed again, and that emission then finds the action already unchecked.
    connect(panel, &TDockPanel::panelClosed, this, [this] {
        if (!folderPanelAction_->isChecked())
            return;
        folderPanelAction_->setChecked(false);
        SetFolderWin();
    });
}

namespace {

// A window going away detaches its role only while it still holds it: a later window of the
// same role may have taken its place.
template <class Role> void forget(Role*& held, Role* window) {
    if (held == window)
        held = nullptr;
}

} // namespace

void TF1::Detach(SearchWindow* window) {
    forget(searchWindow_, window);
}

void TF1::Detach(TagView* view) {
    forget(tagView_, view);
}

void TF1::Detach(ColumnSearch* window) {
    forget(columnSearch_, window);
}

void TF1::Detach(SettingsDialog* dialog) {
    forget(settingsDialog_, dialog);
}

void TF1::Detach(PlayerWindow* player) {
    forget(player_, player);
}

void TF1::Detach(FileJobs* jobs) {
    forget(fileJobs_, jobs);
}

void TF1::SetTagPanel(TDockPanel* panel, TagView* view) {
    tagPanel_ = panel;
    tagView_ = view;
    // The same guard as in SetFolderPanel, for the tag panel.
    connect(panel, &TDockPanel::panelClosed, this, [this] {
        if (!tagPanelAction_->isChecked())
            return;
        tagPanelAction_->setChecked(false);
        SetTagWin();
    });
}

void TF1::SetFolderWin() {
    if (folderPanel_) {
        // Without a folder panel only the tips change.
        if (folderPanelAction_->isChecked())
            folderPanel_->Execute();
        else
            folderPanel_->ClosePanel();
    }
    folderPanelAction_->setStatusTip(folderPanelAction_->isChecked()
                                         ? QStringLiteral("Schovať priečinky")
                                         : QStringLiteral("Zobraziť priečinky"));
    // The tool tip copies the status tip, so both offer to show or to hide as the check state
    // requires.
    folderPanelAction_->setToolTip(folderPanelAction_->statusTip());
}

void TF1::SetTagWin() {
    const bool shown = tagPanelAction_->isChecked();
    if (tagView()) {
        if (shown)
            tagPanel_->Execute();
        else
            tagPanel_->ClosePanel();
    }
    // The ID3 Tag menu follows the check even when no tag panel exists.
    tagMenu_->menuAction()->setVisible(shown);
    tagPanelAction_->setStatusTip(shown ? QStringLiteral("Schovať panel ID3 TAG")
                                        : QStringLiteral("Zobraziť panel ID3 TAG"));
    tagPanelAction_->setToolTip(tagPanelAction_->statusTip());
}

void TF1::SetDir(const QString& folder) {
    program_.setCurrentFolder(folder);
    // Before the first show the folder is only stored; FormShow puts it in panel 5 later.
    if (!mainShown_)
        return;
    statusBar_->setPanelText(5, folder);
    // With AutoFind on, a new folder starts a search through the Find action, the same path the F3
    // key takes.
    if (program_.settings().option(Setting::AutoFind))
        findAction_->trigger();
}
