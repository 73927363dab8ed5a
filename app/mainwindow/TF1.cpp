#include "mainwindow/TF1.h"

#include "dock/TDockPanel.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "list/TagWriteGuard.h"
#include "mainwindow/LiveSettings.h"
#include "mainwindow/StatusPanels.h"
#include "state/MainState.h"
#include "state/Pictures.h"

#include "Application.h"
#include "CaughtException.h"
#include "Cp1250.h"
#include "MessageBox.h"
#include "Ormlet.h"
#include "PathBytes.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "dnarray/DnArray.h"
#include "iniout/TIniOut.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Each table carries its own scramble key; a file reads back only with the key it was written
// with.
const QString kColumnTableKey = QStringLiteral("mV4r!k0Lum");
const QString kModuleTableKey = QStringLiteral("mD7s#q");

// Status panels 2 to 4: the number of the list's entries, of lines and of selected lines.
const QString kCountCaptions[] = {QStringLiteral("Počet súborov: "),
                                  QStringLiteral("Počet načítaných súborov: "),
                                  QStringLiteral("Počet vybratých súborov: ")};

// A menu item with a caption of its own that runs an action, follows its enabled and visible
// state and shows its short cut without taking it (the action keeps the one short cut).
QAction* proxyItem(QMenu* menu, QAction* action, const QString& caption) {
    auto* item = new QAction(menu);
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    item->setText(keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys);
    item->setIcon(action->icon());
    item->setStatusTip(action->statusTip());
    item->setToolTip(action->toolTip());
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    QObject::connect(action, &QAction::changed, item, follow);
    follow();
    menu->addAction(item);
    return item;
}

// Runs one step of creating or closing the window; a failure is shown in the error box and
// the caller goes on with its next step.
void step(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        Application::reportCurrentException();
    }
}

} // namespace

TF1::TF1(QWidget* parent) : QMainWindow(parent) {
    F1 = this;
    setObjectName(QStringLiteral("F1"));
    setWindowTitle(QStringLiteral("Melvora"));
    setWindowIcon(pictures::programIcon());
    resize(1024, 700);
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);

    for (const QIcon& icon : pictures::mainImages())
        IMG.add(icon);
    TagStatePictures = pictures::tagStateImages();

    pole = new DnArray(this);
    pole->setObjectName(QStringLiteral("pole"));
    pole->setErrorMessages(false);
    pole->setUserCode(kColumnTableKey);
    Moduls = new DnArray(this);
    Moduls->setObjectName(QStringLiteral("Moduls"));
    Moduls->setErrorMessages(false);
    Moduls->setUserCode(kModuleTableKey);
    init = new TIniOut(this);
    init->setObjectName(QStringLiteral("init"));
    init->setItems({
        QStringLiteral("LView;ViewStyle;vsReport;Window;ViewStyle;1;0"),
        QStringLiteral("TagX;Checked;True;Window;ViewTag;1;0"),
        QStringLiteral("FolderX;Checked;True;Window;ViewFolder;1;0"),
        QStringLiteral("lview;Font;;Window;ListviewFont;1;0"),
    });

    lview->setObjectName(QStringLiteral("lview"));
    session_->setPictures(TagStatePictures);
    session_->setSecondTagShown([] { return setting(LiveOption::SecondTag); });
    setCentralWidget(lview);

    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    connectModuleCommands();
    connectWindowCommands();
    styleMenus();

    const FileListModel* model = lview->model();
    connect(lview, &FileListView::selectionChanged, this, [this](bool selected) {
        lviewSelectItem(selected);
        lviewCustomDraw();
    });
    connect(lview, &FileListView::contextMenuRequested, this,
            [this](const QPoint& at) { ViewPopup->popup(at); });
    connect(lview, &FileListView::columnClicked, this, &TF1::lviewColumnClick);
    connect(lview, &FileListView::lineActivated, this, [this] { lviewDblClick(); });
    installListKeys();
    // The line the tag panel shows follows its file through removals and re-sorting; the panel
    // shows no file that has left the list.
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (SelectedLine >= first && SelectedLine <= last) {
                    SelectedLine = -1;
                    clearTagPanel();
                } else if (SelectedLine > last) {
                    SelectedLine -= last - first + 1;
                }
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        SelectedLine = -1;
        clearTagPanel();
    });
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &TF1::trackSelectedLineBeforeLayout);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TF1::followSelectedLineAfterLayout);
    // Enabling, counts and the search menu follow the lines and the columns.
    // A bulk load rebuilds the search menu once, at its end.
    // The enabling and counts too: per line they would cost more than reading the file.
    auto linesChanged = [this] {
        if (lview->updating()) {
            searchMenuStale_ = true;
            return;
        }
        lviewCustomDraw();
        if (lview->model()->lineCount() > 0)
            LoadSearchMenu();
    };
    connect(lview, &FileListView::updateEnded, this, [this] {
        lviewCustomDraw();
        if (std::exchange(searchMenuStale_, false) && lview->model()->lineCount() > 0)
            LoadSearchMenu();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, linesChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, linesChanged);
    connect(model, &QAbstractItemModel::modelReset, this, linesChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, linesChanged);
    // Entries without lines count too; while a search or load runs, once at its end.
    connect(model, &FileListModel::entriesChanged, this, [this] {
        if (!lview->updating() && !session_->busy())
            setStatusCounts();
    });

    // What the list session does reaches the tag panel, the commands and the busy picture.
    connect(session_.get(), &ListSession::busyChanged, this, &TF1::listBusyChanged);
    connect(session_.get(), &ListSession::lineReread, this, [this](const QString& path) {
        if (path == tagPanelFile())
            refreshTagPanel(path, path);
    });
    connect(session_.get(), &ListSession::lineMoved, this,
            [this](int line, const QString& from, const QString& to) {
                if (line == SelectedLine)
                    refreshTagPanel(from, to);
            });
    connect(session_.get(), &ListSession::noticeBegins, this, [this] { SetReady(false); });
    connect(session_.get(), &ListSession::noticeEnds, this, [this] {
        if (setting(LiveOption::AutoSort) && setting(LiveOption::SortAfterEdit))
            SortList();
        SetReady(true);
    });

    FormCreate();
}

TF1::~TF1() {
    Application::setErrorHandler({});
    SetCallback(nullptr);
    if (F1 == this)
        F1 = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Actions, menus, tool bar, status bar

void TF1::buildActions() {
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
        {&ExitX, "ExitX", "Aplikácia", "Skončiť", "Skončiť", QKeySequence(Qt::ALT | Qt::Key_F4),
         Exit},
        {&SetListX, "SetListX", "Ostatné", "SetListX", "", QKeySequence(Qt::CTRL | Qt::Key_L), -1},
        {&ReFreshX, "ReFreshX", "List", "&Znovu načítať informácie",
         "Znovu načítať informácie o súboroch", QKeySequence(Qt::Key_F4), Reload},
        {&FindX, "FindX", "List", "&Vyhľadať", "Vyhľadať súbory MP3", QKeySequence(Qt::Key_F3),
         Find},
        {&DelListX, "DelListX", "List", "&Vymazať list", "Vymazať list", QKeySequence(Qt::Key_F2),
         ClearList},
        {&FolderX, "FolderX", "Zobraziť", "&Priečinky", "", QKeySequence(Qt::CTRL | Qt::Key_P),
         Folders},
        {&IconX, "IconX", "Zobraziť", "&Veľké ikony", "Zobraziť veľké ikony", {}, LargeIcons},
        {&SmallIconX,
         "SmallIconX",
         "Zobraziť",
         "M&alé ikony",
         "Zobraziť malé ikony",
         {},
         SmallIcons},
        {&ListX, "ListX", "Zobraziť", "&Zoznam", "Zobraziť zoznam", {}, ListStyle},
        {&ReportX, "ReportX", "Zobraziť", "P&odrobnosti", "Zobraziť podrobnosti", {}, Report},
        {&ConfigX, "ConfigX", "Aplikácia", "&Nastavenia...", "Nastavenia...   ",
         QKeySequence(Qt::CTRL | Qt::Key_N), Settings},
        {&AboutX, "AboutX", "Aplikácia", "O programe...", "", {}, pictures::About},
        {&SelAllX, "SelAllX", "Ostatné", "SelAllX", "", QKeySequence(Qt::CTRL | Qt::Key_A), -1},
        {&TagX, "TagX", "Zobraziť", "ID3 &Tag", "", QKeySequence(Qt::CTRL | Qt::Key_I), TagPanel},
        {&ViewConfX, "ViewConfX", "Ostatné", "Nastavenie...", "Nastavenie...", {}, Settings},
        {&ToolsX, "ToolsX", "Nástroje", "Pridať alebo odobrať...", "Pridať alebo odobrať nástroje",
         QKeySequence(Qt::CTRL | Qt::Key_M), Tools},
        {&PlayX, "PlayX", "List", "&Prehrať", "Prehrať označenú skladbu", {}, Play},
        {&ID31, "ID31", "ID3Tag", "Zobraziť ID3V&1", "Zobraziť ID3V1",
         QKeySequence(Qt::ALT | Qt::Key_F1), Tag1},
        {&ID32, "ID32", "ID3Tag", "Zobraziť ID3V&2", "Zobraziť ID3V2",
         QKeySequence(Qt::ALT | Qt::Key_F2), Tag2},
        {&RefreshMelX, "RefreshMelX", "Aplikácia", "Aktualizovať", "Aktualizuje priečinky a moduly",
         QKeySequence(Qt::CTRL | Qt::Key_R), RefreshAll},
        {&NextWinX, "NextWinX", "Ostatné", "NextWinX", "", QKeySequence(Qt::CTRL | Qt::Key_Tab),
         -1},
        {&CopyFLX, "CopyFLX", "Súbor", "&Kopírovať", "Kopírovať označené súbory",
         QKeySequence(Qt::Key_F5), CopyFiles},
        {&RemoveFLX, "RemoveFLX", "Súbor", "&Presunúť", "Presunúť označené súbory",
         QKeySequence(Qt::Key_F6), MoveFiles},
        {&CopyNowX, "CopyNowX", "Súbor", "&Kopírovať", "", {}, CopyFiles},
        {&RemoveNowX, "RemoveNowX", "Súbor", "&Presunúť", "", {}, MoveFiles},
        {&DeleteFLX, "DeleteFLX", "Súbor", "&Zmazať", "Zmazať označené súbory",
         QKeySequence(Qt::Key_F8), DeleteFiles},
        {&RenameX, "RenameX", "Súbor", "Premenovať", "", QKeySequence(Qt::Key_F7), Rename},
    };
    for (const Spec& spec : specs) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromUtf8(spec.name));
        action->setProperty("Category", QString::fromUtf8(spec.category));
        action->setText(QString::fromUtf8(spec.caption));
        const QString hint = QString::fromUtf8(spec.hint);
        action->setStatusTip(hint);
        action->setToolTip(hint.isEmpty() ? action->iconText() : hint.trimmed());
        action->setShortcut(spec.keys);
        if (spec.picture >= 0)
            action->setIcon(IMG.icon(spec.picture));
        // Every short cut works wherever the focus is in the window.
        addAction(action);
        *spec.target = action;
        ActList.append(action);
    }

    FolderX->setCheckable(true);
    TagX->setCheckable(true);
    auto* styles = new QActionGroup(this);
    for (QAction* action : {IconX, SmallIconX, ListX, ReportX}) {
        action->setCheckable(true);
        styles->addAction(action);
    }

    connect(ExitX, &QAction::triggered, this, &TF1::ExitXExecute);
    connect(ConfigX, &QAction::triggered, this, &TF1::ConfigXExecute);
    connect(ViewConfX, &QAction::triggered, this, &TF1::ViewConfXExecute);
    const std::pair<QAction*, FileListView::TViewStyle> styleActions[] = {
        {IconX, FileListView::vsIcon},
        {SmallIconX, FileListView::vsSmallIcon},
        {ListX, FileListView::vsList},
        {ReportX, FileListView::vsReport},
    };
    for (const auto& [action, style] : styleActions) {
        // Copied into the lambda: clang before 16 cannot capture a structured binding.
        connect(action, &QAction::triggered, this, [this, style = style] {
            lview->setViewStyle(style);
            SetViewStyle();
        });
    }
    connect(SelAllX, &QAction::triggered, this, [this] {
        if (lview->model()->lineCount() == 0)
            return;
        SetReady(false);
        lview->beginUpdate();
        lview->selectAll();
        lview->endUpdate();
        SetReady(true);
    });
    connect(FolderX, &QAction::triggered, this, [this] {
        SetReady(false);
        SetFolderWin();
        SetReady(true);
    });
    connect(TagX, &QAction::triggered, this, [this] {
        SetReady(false);
        SetTagWin();
        SetReady(true);
    });
    connect(FindX, &QAction::triggered, this, &TF1::FindXExecute);
    StopSearchKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    StopSearchKey->setObjectName(QStringLiteral("StopSearchKey"));
    StopSearchKey->setEnabled(false); // while the search window is busy
    connect(StopSearchKey, &QShortcut::activated, this, [this] {
        if (searchWindow_)
            searchWindow_->Cancel();
    });
    connect(DelListX, &QAction::triggered, this, &TF1::DelListXExecute);
    connect(ReFreshX, &QAction::triggered, this, &TF1::ReFreshXExecute);
    connect(PlayX, &QAction::triggered, this, &TF1::PlayXExecute);
    // ID31 and ID32 get their handlers from the tag panel; the file commands with the window
    // that runs them; ToolsX with the module menus (TF1ModuleMenus.cpp); AboutX, RefreshMelX,
    // SetListX and NextWinX in TF1WindowCommands.cpp.
}

void TF1::buildMenus() {
    Menu1 = menuBar();
    Menu1->setObjectName(QStringLiteral("Menu1"));

    AplikaciaM = Menu1->addMenu(QStringLiteral("&Aplikácia"));
    AplikaciaM->setObjectName(QStringLiteral("AplikaciaM"));
    About = proxyItem(AplikaciaM, AboutX, QStringLiteral("&O programe..."));
    About->setObjectName(QStringLiteral("About"));
    AplikaciaM->addSeparator();
    AplikaciaM->addAction(ConfigX);
    proxyItem(AplikaciaM, RefreshMelX, QStringLiteral("&Aktualizovať"));
    AplikaciaM->addSeparator();
    proxyItem(AplikaciaM, ExitX, QStringLiteral("&Skončiť"));

    SuborM = Menu1->addMenu(QStringLiteral("&Súbor"));
    SuborM->setObjectName(QStringLiteral("SuborM"));
    SuborM->addActions({CopyFLX, RemoveFLX, RenameX, DeleteFLX});

    ListM = Menu1->addMenu(QStringLiteral("&List"));
    ListM->setObjectName(QStringLiteral("ListM"));
    ListM->addActions({DelListX, FindX, ReFreshX});
    ListM->addSeparator();
    SearchM = ListM->addMenu(IMG.icon(pictures::Find), QStringLiteral("Hľadať"));
    SearchM->setObjectName(QStringLiteral("SearchM"));
    SearchM->menuAction()->setStatusTip(QStringLiteral("Hľadať v liste"));
    ListM->addSeparator();
    ListM->addAction(PlayX);
    connect(ListM, &QMenu::aboutToShow, this, [this] {
        if (lview->model()->lineCount() > 0)
            LoadSearchMenu();
    });

    ZobrazitM = Menu1->addMenu(QStringLiteral("&Zobraziť"));
    ZobrazitM->setObjectName(QStringLiteral("ZobrazitM"));
    ZobrazitM->addActions({FolderX, TagX});
    ZobrazitM->addSeparator();
    ZobrazitM->addActions({IconX, SmallIconX, ListX, ReportX});

    ToolsM = Menu1->addMenu(QStringLiteral("&Nástroje"));
    ToolsM->setObjectName(QStringLiteral("ToolsM"));
    proxyItem(ToolsM, ToolsX, QStringLiteral("&Pridať alebo odobrať..."));
    ToolsM->addSeparator();

    ID3Tag = Menu1->addMenu(QStringLiteral("&ID3 Tag"));
    ID3Tag->setObjectName(QStringLiteral("ID3Tag"));
    ID3Tag->addActions({ID31, ID32});
    ID3Tag->addSeparator();
    // The tag panel adds its save, re-read, copy, move and delete items here.

    ViewPopup = new QMenu(this);
    ViewPopup->setObjectName(QStringLiteral("ViewPopup"));
    QMenu* styles = ViewPopup->addMenu(QStringLiteral("Zobraziť"));
    styles->addActions({IconX, SmallIconX, ListX, ReportX});
    ViewPopup->addSeparator();
    ViewPopup->addActions({DelListX, ReFreshX});
    ViewPopup->addSeparator();
    SearchP = ViewPopup->addMenu(IMG.icon(pictures::Find), QStringLiteral("Hľadať"));
    SearchP->setObjectName(QStringLiteral("SearchP"));
    SearchP->menuAction()->setStatusTip(QStringLiteral("Hľadať v liste"));
    ToolsP = ViewPopup->addMenu(IMG.icon(pictures::Tools), QStringLiteral("&Nástroje"));
    ToolsP->setObjectName(QStringLiteral("ToolsP"));
    ToolsP->addAction(ToolsX);
    ToolsP->addSeparator();
    N9 = ViewPopup->addSeparator();
    N9->setObjectName(QStringLiteral("N9"));
    ViewPopup->addAction(PlayX);
    ViewPopup->addSeparator();
    ViewPopup->addActions({CopyFLX, RemoveFLX, RenameX, DeleteFLX});
    ViewPopup->addSeparator();
    ViewPopup->addAction(ViewConfX);
    connect(ViewPopup, &QMenu::aboutToShow, this, &TF1::ViewPopupPopup);
}

void TF1::buildToolBar() {
    ToolBar1 = new QToolBar(QStringLiteral("Panel nástrojov"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolBar1->addAction(ConfigX);
    ToolBar1->addSeparator();
    ToolBar1->addActions({DelListX, FindX, ReFreshX});
    ToolBar1->addSeparator();
    ToolBar1->addActions({FolderX, TagX});
    ToolBar1->addSeparator();
    ToolBar1->addActions({IconX, SmallIconX, ListX, ReportX});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToolsX);
    ToolBar1->addSeparator();

    // The module operations' buttons (one per enabled operation) sit in a bar of their own.
    ToolBar = new QToolBar(ToolBar1);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(ToolBar1->iconSize());
    ToolBar->setMovable(false);
    ToolBar->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    ToolBarItem = ToolBar1->addWidget(ToolBar);
}

void TF1::buildStatusBar() {
    Sbar = new StatusPanels(this);
    Sbar->setObjectName(QStringLiteral("Sbar"));
    Sbar->setPictures(IMG.icon(pictures::Ready), IMG.icon(pictures::Busy));
    for (int i = 0; i < 3; ++i)
        Sbar->reserveRoom(2 + i, kCountCaptions[i] + QStringLiteral("000000"));
    setStatusBar(Sbar);
}

// ---------------------------------------------------------------------------------------------
// Creation, showing, closing, errors

void TF1::FormCreate() {
    // Each step reports its own failure through the error box, and creation goes on, so the
    // window always gets its records, settings, tables and columns.
    Application::setErrorHandler([this](const QString& className, const QString& message) {
        ApplicationError(className, message);
    });
    SetCallback(&TF1::TagCallback);
    step([this] { SetRegister(); });
    BaseImageCount = IMG.count();
    MainShown = false;

    ProgramDir = QFileInfo(ProgramFilePath()).path();
    if (!ProgramDir.endsWith(QLatin1Char('/')))
        ProgramDir += QLatin1Char('/');
    // Only its owner may write there whatever the umask: modules in a folder others can write
    // into are not loaded.
    if (!QFileInfo(ProgramDir + QStringLiteral("Moduls")).isDir())
        QDir(ProgramDir)
            .mkdir(QStringLiteral("Moduls"),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

    step([this] {
        init->setFileName(ProgramDir + QStringLiteral("Melvora.ini"));
        init->Load();
    });
    SetViewStyle();

    // A missing or unreadable table leaves the table empty; the check below rebuilds it.
    pole->setFileName(ProgramDir + QStringLiteral("Config.cfg"));
    try {
        pole->LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }
    Moduls->setFileName(ProgramDir + QStringLiteral("Moduls.dat"));
    try {
        Moduls->LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }

    step([this] { LoadConfig(); });
    step([this] { createview(); });
    step([this] { LoadSearchMenu(); });
    Sbar->setPanelText(5, CurrentDir);
    lviewCustomDraw();
    // The drop target of files from the shell is registered with the file commands.
}

void TF1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TF1::FormShow() {
    SetFolderWin();
    SetTagWin();
    MainShown = true;
    Sbar->setPanelText(5, CurrentDir);
}

void TF1::closeEvent(QCloseEvent* event) {
    if (CloseWhenIdle()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit Closed();
}

void TF1::FormClose() {
    // A failed save is reported and the other saves still run; the window always closes.
    step([this] {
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
    step([this] { SaveColumns(); });
    step([this] { pole->SaveTable(); });
    step([this] { Moduls->SaveTable(); });
    step([this] { init->Save(); });
}

void TF1::ExitXExecute() {
    try {
        close();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        QCoreApplication::quit();
    }
}

void TF1::ApplicationError(const QString& className, const QString& message) {
    platform::messageBeep();
    platform::messageBox(QStringLiteral("V programe došlo k neočakávanej chybe.") +
                             QStringLiteral("\r\r") + className + QStringLiteral("\r") + message +
                             QStringLiteral(" \r\n"),
                         QStringLiteral("Melvora"), platform::MB_OK | platform::MB_ICONERROR, this);
}

void TF1::TagCallback() {
    platform::processMessagesWithoutInput();
}

void TF1::SetRegister() {
    Registry registry(Registry::Root::ClassesRoot);
    const std::pair<QString, QString> entries[] = {
        {QStringLiteral("\\.mdm"), QStringLiteral("Melvora.modul")},
        {QStringLiteral("\\Melvora.modul"), QStringLiteral("Modul pre Melvora")},
        {QStringLiteral("\\Melvora.modul\\DefaultIcon"), ProgramFilePath() + QStringLiteral(",1")},
    };
    for (const auto& [key, value] : entries) {
        if (!registry.openKey(key, true)) {
            throw RegistryError(
                QStringLiteral("Kľúč registra %1\\%2 sa nedá otvoriť na zápis.")
                    .arg(Registry::rootName(Registry::Root::ClassesRoot), key.mid(1))
                    .toStdString());
        }
        registry.writeString(QString(), value);
        registry.closeKey();
    }
}

// ---------------------------------------------------------------------------------------------
// Columns and the column table

void TF1::LoadConfig() {
    const ColumnTableLines read = ColumnTable();
    const ColumnTableLines checked = CheckColumnTable(read);
    if (checked != read)
        SetColumnTable(checked);
    pole->SaveTable();
}

ColumnTableLines TF1::ColumnTable() const {
    ColumnTableLines lines;
    for (quint32 line = 0; line < pole->Lines(); ++line) {
        QStringList cells;
        for (quint32 column = 0; column < pole->Columns(); ++column)
            cells.append(pole->GetCell(column, line));
        lines.append(cells);
    }
    return lines;
}

void TF1::SetColumnTable(const ColumnTableLines& lines) {
    pole->ClearTable();
    for (int line = 0; line < lines.size(); ++line)
        for (int column = 0; column < lines[line].size(); ++column)
            pole->SetCell(column, line, lines[line][column]);
}

void TF1::createview() {
    session_->setColumns(ListColumns(ColumnTable(), lview->defaultColumnWidths()));
}

void TF1::UpdateView() {
    // The columns the table gives, applied to those the list has (the same set and order).
    const QList<FileListModel::Column> columns =
        ListColumns(ColumnTable(), lview->defaultColumnWidths());
    for (int column = 0; column < HiddenColumn() && column < columns.size() - 1; ++column)
        session_->setColumnLook(column, columns[column].width, columns[column].alignment);
}

void TF1::SaveColumns() {
    const ColumnWidths defaults = lview->defaultColumnWidths();
    for (int column = 0; column < HiddenColumn(); ++column) {
        const int kind = TagFieldIndex(lview->model()->column(column).caption);
        for (quint32 r = 0; r < pole->Lines() && r < 14; ++r) {
            if (pole->GetCell(ccKind, r) == QString::number(kind)) {
                pole->SetCell(ccWidth, r,
                              StoredColumnWidth(kind, lview->columnWidth(column), defaults));
                break;
            }
        }
    }
}

int TF1::HiddenColumn() const {
    return lview->model()->columnTotal() - 1;
}

// ---------------------------------------------------------------------------------------------
// Lines

void TF1::UpdateLine(int line) {
    session_->rereadLine(line);
}

void TF1::DeleteLine(int line) {
    session_->removeLine(line);
}

QAction* TF1::action(const QString& name) const {
    for (QAction* item : ActList) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

int TF1::FileIndexOf(int line) const {
    return lview->model()->fileIndexOf(line);
}

QString TF1::GetFilename(int line) const {
    return lview->model()->fileNameOf(line);
}

int TF1::GetFilePos(const QString& path) const {
    return lview->model()->lineOfFile(path);
}

void TF1::LoadLines(int first, int last) {
    SetReady(false);
    session_->readLines(first, last);
    SetReady(true);
}

void TF1::SetReady(bool ready) {
    if (ready != Sbar->ready()) {
        if (ready)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    Sbar->setReady(ready);
    Sbar->repaint(Sbar->panelRect(1));
}

void TF1::refreshTagPanel(const QString& shown, const QString& path) {
    // A job that writes tags over several files takes the values to write from the panel:
    // showing a file again in the middle of it would hand the next files that file's stored
    // values. The panel shows the file as the job ends, before any user input: shown later, it
    // would put the stored texts back beside boxes the user has ticked since, and the next save
    // would write those instead of what was typed.
    if (TagWriteGuard::running()) {
        const bool queued = tagPanelRefresh_.has_value();
        tagPanelRefresh_ = std::pair{shown, path};
        if (!queued) {
            TagWriteGuard::afterWrite([window = QPointer<TF1>(this)] {
                if (!window || !window->tagPanelRefresh_)
                    return;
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
    return tagPanel_ && !TagPanelGone ? tagView_ : nullptr;
}

void TF1::trackSelectedLineBeforeLayout() {
    selectedFileBeforeLayout_ = FileIndexOf(SelectedLine);
}

void TF1::followSelectedLineAfterLayout() {
    if (selectedFileBeforeLayout_ < 0)
        return;
    SelectedLine = lview->model()->lineOfEntry(selectedFileBeforeLayout_);
    selectedFileBeforeLayout_ = -1;
}

void TF1::lviewSelectItem(bool selected) {
    const int count = lview->selectedCount();
    if (count == 1)
        SelectedLine = lview->firstSelected();
    TagView* view = tagView();
    // A line left alone by deselecting the others is shown too, since the save writes to it;
    // when the panel shows it already, what was typed there stays.
    if (view && count == 1 && (selected || view->shownFile() != GetFilename(SelectedLine))) {
        SetReady(false);
        try {
            view->UpdateData(GetFilename(SelectedLine));
        } catch (...) {
            warnCaught(Q_FUNC_INFO);
        }
        SetReady(true);
    }
    if (count == 0 && !TagPanelGone) {
        SelectedLine = -1;
        if (view)
            view->Clear();
    }
}

void TF1::lviewCustomDraw() {
    const int selected = lview->selectedCount();
    const int lines = lview->model()->lineCount();
    RenameX->setEnabled(selected == 1);
    for (QAction* action : {CopyFLX, RemoveFLX, DeleteFLX})
        action->setEnabled(selected >= 1);
    const bool any = lines > 0;
    for (QAction* action : {DelListX, ReFreshX, PlayX})
        action->setEnabled(any);
    SearchM->menuAction()->setEnabled(any);
    SearchP->menuAction()->setVisible(any);
    N9->setVisible(any);
    ToolsP->menuAction()->setVisible(any);
    setStatusCounts();
    EnableListCommands();
}

void TF1::setStatusCounts() {
    const qsizetype counts[] = {lview->model()->entryCount(), lview->model()->lineCount(),
                                lview->selectedCount()};
    for (int i = 0; i < 3; ++i)
        Sbar->setPanelText(2 + i, kCountCaptions[i] + QString::number(counts[i]));
}

// ---------------------------------------------------------------------------------------------
// View style, search menus, panels, settings

void TF1::SetViewStyle() {
    const FileListView::TViewStyle style = lview->ViewStyle();
    IconX->setChecked(style == FileListView::vsIcon);
    SmallIconX->setChecked(style == FileListView::vsSmallIcon);
    ListX->setChecked(style == FileListView::vsList);
    ReportX->setChecked(style == FileListView::vsReport);
}

namespace {

void fillSearchMenu(QMenu* menu, TF1* window) {
    const FileListModel* model = window->listView()->model();
    menu->clear();
    for (int column = 0; column < model->columnTotal() - 1; ++column) {
        QAction* item = menu->addAction(model->column(column).caption);
        item->setData(column);
        QObject::connect(item, &QAction::triggered, window,
                         [window, column] { window->SearchView(column); });
    }
}

} // namespace

void TF1::LoadSearchMenu() {
    fillSearchMenu(SearchM, this);
}

void TF1::ViewPopupPopup() {
    fillSearchMenu(SearchP, this);
}

void TF1::SearchView(int column) {
    try {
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
    SaveColumns();
    if (!settingsDialog_)
        return;
    const QFont font = lview->font();
    const int level = settingsDialog_->RunOnPage(page);
    if (level == 2) {
        createview();
        if (searchWindow_)
            searchWindow_->LoadDataMP3(0, lview->model()->entryCount() - 1);
        else
            LoadLines(0, lview->model()->entryCount() - 1);
        // The column search found its column again by caption (or closed); show the new lines.
        UpdateSearchView();
    } else if (level == 1 || lview->font() != font) {
        // A new font gives the columns kept at their default widths the defaults of that font.
        UpdateView();
    }
}

void TF1::ConfigXExecute() {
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
    connect(panel, &TDockPanel::panelClosed, this, [this] {
        if (!FolderX->isChecked())
            return;
        FolderX->setChecked(false);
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
    connect(panel, &TDockPanel::panelClosed, this, [this] {
        if (!TagX->isChecked())
            return;
        TagX->setChecked(false);
        SetTagWin();
    });
}

void TF1::SetFolderWin() {
    if (folderPanel_) {
        if (FolderX->isChecked())
            folderPanel_->Execute();
        else
            folderPanel_->ClosePanel();
    }
    FolderX->setStatusTip(FolderX->isChecked() ? QStringLiteral("Schovať priečinky")
                                               : QStringLiteral("Zobraziť priečinky"));
    FolderX->setToolTip(FolderX->statusTip());
}

void TF1::SetTagWin() {
    const bool shown = TagX->isChecked();
    if (tagView()) {
        if (shown)
            tagPanel_->Execute();
        else
            tagPanel_->ClosePanel();
    }
    ID3Tag->menuAction()->setVisible(shown);
    TagX->setStatusTip(shown ? QStringLiteral("Schovať panel ID3 TAG")
                             : QStringLiteral("Zobraziť panel ID3 TAG"));
    TagX->setToolTip(TagX->statusTip());
}

void TF1::SetDir(const QString& folder) {
    CurrentDir = folder;
    if (!MainShown)
        return;
    Sbar->setPanelText(5, CurrentDir);
    if (setting(LiveOption::AutoFind))
        FindX->trigger();
}
