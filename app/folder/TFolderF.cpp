#include "folder/TFolderF.h"

#include "folder/FolderTreeModel.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "ProcessMessages.h"
#include "iniout/TIniOut.h"
#include "menuxp/MenuXpStyle.h"

#include <QAction>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>

#include <functional>

TFolderF* FolderF = nullptr;

namespace {

const QString kSection = QStringLiteral("Folder");

QString withSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

TFolderF::TFolderF(QMainWindow* mainWindow)
    : TDockPanel(QStringLiteral("Priečinky"), mainWindow, QStringLiteral("Folder"), 1) {
    FolderF = this;
    setObjectName(QStringLiteral("FolderF"));
    if (F1)
        F1->SetFolderPanel(this, this);
    resize(167, 250);

    Direct = new QTreeView(this);
    Direct->setObjectName(QStringLiteral("Direct"));
    attachNewModel();
    Direct->setHeaderHidden(true);
    Direct->setSelectionMode(QAbstractItemView::SingleSelection);
    Direct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Direct->setContextMenuPolicy(Qt::CustomContextMenu);
    Direct->setAcceptDrops(true);
    Direct->viewport()->setAcceptDrops(true);
    Direct->viewport()->installEventFilter(this);
    Direct->installEventFilter(this);
    QPalette palette = Direct->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    Direct->setPalette(palette);
    setWidget(Direct);
    setFocusProxy(Direct);

    init->setItems({
        QStringLiteral("FolderF;Width;180;Folder;Width;1;0"),
        QStringLiteral("FolderF;Height;400;Folder;Height;1;0"),
        QStringLiteral("FolderF;Top;0;Folder;Top;1;0"),
        QStringLiteral("FolderF;Left;0;Folder;Left;1;0"),
    });

    PMenu = new QMenu(this);
    PMenu->setObjectName(QStringLiteral("PMenu"));
    QAction* search = PMenu->addAction(QStringLiteral("Vyhľadať súbory MP3\tF3"));
    search->setObjectName(QStringLiteral("VyhadasboryMP31"));
    connect(search, &QAction::triggered, this, &TFolderF::VyhadasboryMP31Click);
    NewFolderItem = PMenu->addAction(FolderTreeModel::kNewFolderName);
    NewFolderItem->setObjectName(QStringLiteral("NewFolderItem"));
    // The panel's current folder stays: choosing the new one would search it.
    connect(NewFolderItem, &QAction::triggered, this,
            [this] { makeNewFolderInTree(Direct, MenuNode, false); });
    PMenu->addSeparator();
    if (F1) {
        search->setIcon(F1->action(QStringLiteral("FindX"))->icon());
        PMenu->addAction(F1->action(QStringLiteral("ConfigX")));
    }
    connect(Direct, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        DirectModel->followHiddenFolderSetting();
        MenuNode = Direct->indexAt(at);
        if (!MenuNode.isValid())
            MenuNode = Direct->currentIndex();
        NewFolderItem->setEnabled(MenuNode.isValid());
        PMenu->popup(Direct->viewport()->mapToGlobal(at));
    });

    DragTimer = new QTimer(this);
    DragTimer->setObjectName(QStringLiteral("DragTimer"));
    DragTimer->setInterval(800);
    DragTimer->setSingleShot(true);
    connect(DragTimer, &QTimer::timeout, this, &TFolderF::DragTimerTimer);

    Pmenu1 = new QMenu(this);
    Pmenu1->setObjectName(QStringLiteral("Pmenu1"));
    if (F1) {
        Pmenu1->addAction(QStringLiteral("&Kopírovať"), F1->action(QStringLiteral("CopyNowX")),
                          &QAction::trigger);
        Pmenu1->addAction(QStringLiteral("&Presunúť"), F1->action(QStringLiteral("RemoveNowX")),
                          &QAction::trigger);
    }
    Pmenu1->addSeparator();
    Pmenu1->addAction(QStringLiteral("&Zrušiť"));
    // The drop menu has the main window's flat look (the tree's own menu keeps the desktop's).
    MenuXpStyle::apply(Pmenu1);

    FormCreate();
}

TFolderF::~TFolderF() {
    if (FolderF == this)
        FolderF = nullptr;
}

void TFolderF::FormCreate() {
    init->setFileName(ProgramDir + QStringLiteral("Melvora.ini"));
    init->Load();
    LastFolder = init->ReadString(kSection, QStringLiteral("Directory"), QDir::homePath());
    if (QFileInfo(LastFolder).isDir() && SelectFolder(LastFolder)) {
        CurrentDir = SelectedFolder();
        if (F1)
            F1->statusPanels()->setPanelText(5, CurrentDir);
    }
    RestorePlace();
}

QString TFolderF::SelectedFolder() const {
    const QModelIndex current = Direct->currentIndex();
    if (!current.isValid())
        return {};
    const QString path = DirectModel->filePath(current);
    return path.isEmpty() ? QString() : withSlash(path);
}

bool TFolderF::SelectFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QModelIndex index = DirectModel->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    IgnoreChange = true;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        Direct->expand(parent);
    Direct->setCurrentIndex(index);
    Direct->scrollTo(index);
    IgnoreChange = false;
    return true;
}

void TFolderF::attachNewModel() {
    FolderTreeModel* old = DirectModel;
    // The view makes a selection model for each model and leaves the old one to its owner.
    QItemSelectionModel* oldSelection = Direct->selectionModel();
    DirectModel = newFolderTreeModel(this);
    DirectModel->setObjectName(QStringLiteral("DirectModel"));
    Direct->setModel(DirectModel);
    keepCurrentFolderInView(Direct, DirectModel);
    for (int column = 1; column < DirectModel->columnCount(); ++column)
        Direct->hideColumn(column);
    connect(Direct->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFolderF::DirectChange);
    delete oldSelection;
    delete old;
}

void TFolderF::ReRead() {
    const QString selected = SelectedFolder();
    const QModelIndex top = Direct->rootIndex();
    const QString topFolder = top.isValid() ? DirectModel->filePath(top) : QString();
    // The unfolded folders, each after its parent.
    QStringList unfolded;
    const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int row = 0; row < DirectModel->rowCount(parent); ++row) {
            const QModelIndex child = DirectModel->index(row, 0, parent);
            if (Direct->isExpanded(child)) {
                unfolded.append(DirectModel->filePath(child));
                collect(child);
            }
        }
    };
    collect(top);

    DropNode = QPersistentModelIndex();
    attachNewModel();
    if (!topFolder.isEmpty())
        Direct->setRootIndex(DirectModel->index(topFolder));
    for (const QString& folder : unfolded) {
        if (const QModelIndex node = DirectModel->index(folder); node.isValid())
            Direct->expand(node);
    }
    // A selected folder that is gone leaves nothing selected; the current folder stays.
    if (!selected.isEmpty())
        SelectFolder(selected);
}

QString TFolderF::DropFolder() const {
    if (!DropNode.isValid())
        return {};
    return DirectModel->filePath(DropNode);
}

void TFolderF::DirectChange() {
    // Selections the program makes itself are not the user's choice of folder.
    if (IgnoreChange)
        return;
    try {
        const QString folder = SelectedFolder();
        if (F1 && !folder.isEmpty())
            F1->SetDir(folder);
    } catch (...) {
    }
}

void TFolderF::Savedata() {
    const QString selected = SelectedFolder();
    if (!selected.isEmpty())
        LastFolder = selected;
    init->WriteString(kSection, QStringLiteral("Directory"), LastFolder);
    TDockPanel::Savedata();
}

void TFolderF::VyhadasboryMP31Click() {
    if (F1)
        F1->action(QStringLiteral("FindX"))->trigger();
}

// ---------------------------------------------------------------------------------------------
// Dragging list lines onto the tree

namespace {

// Lines of the main file list carry its model's item data.
bool isListDrag(const QMimeData* data, QObject* source) {
    if (!F1 || !data)
        return false;
    if (source) {
        for (QObject* o = source; o; o = o->parent()) {
            if (o == F1->listView())
                return true;
        }
        return false;
    }
    const QStringList types = F1->listView()->model()->mimeTypes();
    return !types.isEmpty() && data->hasFormat(types.first());
}

} // namespace

bool TFolderF::eventFilter(QObject* watched, QEvent* event) {
    // The search settings may have changed while the tree was out of use.
    if (watched == Direct && event->type() == QEvent::FocusIn)
        DirectModel->followHiddenFolderSetting();
    if (watched != Direct->viewport())
        return TDockPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // The right button only opens the menu (its own event): choosing the folder would
        // search it, and a right click on "/" would scan the whole disk.
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        move->acceptProposedAction();
        DirectDragOver(move->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        DragTimer->stop();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (isListDrag(drop->mimeData(), drop->source())) {
            drop->acceptProposedAction();
            DirectDragDrop(drop->position().toPoint(),
                           Direct->viewport()->mapToGlobal(drop->position().toPoint()));
        } else {
            drop->ignore();
        }
        DragTimer->stop();
        return true;
    }
    default:
        return TDockPanel::eventFilter(watched, event);
    }
}

void TFolderF::DirectDragOver(const QPoint& at) {
    try {
        const QModelIndex node = Direct->indexAt(at);
        platform::processMessages();
        if (QPersistentModelIndex(node) != DropNode) {
            DragTimer->stop();
            DragTimer->start();
            DropNode = node;
        }
    } catch (...) {
    }
}

void TFolderF::DragTimerTimer() {
    try {
        if (DropNode.isValid() && !Direct->isExpanded(DropNode))
            Direct->expand(DropNode);
        Direct->viewport()->update();
        platform::processMessages();
    } catch (...) {
    }
    DragTimer->stop();
}

void TFolderF::DirectDragDrop(const QPoint& at, const QPoint& globalAt) {
    try {
        const QModelIndex node = Direct->indexAt(at);
        platform::processMessages();
        DropNode = node;
        const QString folder = DropFolder();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            Pmenu1->popup(globalAt);
    } catch (...) {
    }
}
