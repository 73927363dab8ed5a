/*
 * Builds and runs the dockable folder panel: a FolderTreeView over a FolderTreeModel, with a
 * context menu, a menu for list lines dropped on a folder, and the folder remembered in the
 * settings file. The view's folderChosen signal leads to chooseSelectedFolder, which hands the
 * folder to the main window unless the list session is busy; in that case the choice waits until
 * busyChanged reports the list free. attachNewModel puts in a fresh model at construction and on
 * ReRead, which carries the root, the unfolded folders and the selection across by path. Drags
 * over the viewport move dropNode_ and unfold it after a pause, and a drop of list lines opens the
 * copy/move menu.
 */
#include "folder/TFolderF.h"

#include "folder/FolderTreeModel.h"
#include "folder/FolderTreeView.h"
#include "list/ListSession.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "CaughtException.h"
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

#include <functional>

namespace {

// Section of the settings file that holds the stored folder under the key Directory.
const QString kSection = QStringLiteral("Folder");

QString withSlash(const QString& path) {
    // Paths handed out end in one slash: /home/x becomes /home/x/, while "/" stays as it is.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

TFolderF::TFolderF(Program& program, TF1& main)
    : TDockPanel(QStringLiteral("Priečinky"), &main, QStringLiteral("Folder"), 1),
      program_(program), main_(main) {
    setObjectName(QStringLiteral("FolderF"));
    main_.SetFolderPanel(this, this);
    // Queued: the operation that ends has unwound before a search of the folder begins.
    connect(
        &program_.list(), &ListSession::busyChanged, this,
        [this](bool busy) {
            // Only a choice that waited while the list was busy is taken. A change to free with
            // nothing pending does nothing.
            if (!busy && choicePending_)
                chooseSelectedFolder();
        },
        Qt::QueuedConnection);
    resize(167, 250);

    tree_ = new FolderTreeView(this);
    tree_->setObjectName(QStringLiteral("Direct"));
    // The view reports only moves made by user input, so restoring the stored folder below starts
    // no search.
    connect(tree_, &FolderTreeView::folderChosen, this, &TFolderF::chooseSelectedFolder);
    // attachNewModel also hides every column after the first, because the model's size, type and
    // date columns have no use in this tree.
    attachNewModel();
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Renaming starts only through the explicit edit call in makeNewFolderInTree, never by
    // clicking or typing on a folder.
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setAcceptDrops(true);
    tree_->viewport()->setAcceptDrops(true);
    // The viewport filter catches mouse and drag events and the tree filter catches focus;
    // eventFilter tells them apart by watched.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    QPalette palette = tree_->palette();
    // The inactive highlight copies the active one, so the chosen folder stays plainly marked
    // while focus is elsewhere.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree_->setPalette(palette);
    setWidget(tree_);
    setFocusProxy(tree_);

    init->setItems({
        QStringLiteral("FolderF;Width;180;Folder;Width;1;0"),
        QStringLiteral("FolderF;Height;400;Folder;Height;1;0"),
        QStringLiteral("FolderF;Top;0;Folder;Top;1;0"),
        QStringLiteral("FolderF;Left;0;Folder;Left;1;0"),
    });

    buildTreeMenu();

    unfoldTimer_ = new QTimer(this);
    unfoldTimer_->setObjectName(QStringLiteral("DragTimer"));
    // The time in milliseconds the pointer must rest on one node during a drag before that node
    // unfolds.
    unfoldTimer_->setInterval(800);
    unfoldTimer_->setSingleShot(true);
    connect(unfoldTimer_, &QTimer::timeout, this, &TFolderF::unfoldDropNode);

    buildDropMenu();
    // Runs last, because SelectFolder needs the tree, the model and the settings file set up
    // above.
    restoreFolderAndPlace();
}

void TFolderF::buildTreeMenu() {
    treeMenu_ = new QMenu(this);
    treeMenu_->setObjectName(QStringLiteral("PMenu"));
    QAction* search = treeMenu_->addAction(QStringLiteral("Vyhľadať súbory MP3\tF3"));
    search->setObjectName(QStringLiteral("VyhadasboryMP31"));
    connect(search, &QAction::triggered, this, &TFolderF::searchMp3Files);
    newFolderItem_ = treeMenu_->addAction(FolderTreeModel::kNewFolderName);
    newFolderItem_->setObjectName(QStringLiteral("NewFolderItem"));
    // The panel's current folder stays: choosing the new one would search it.
    connect(newFolderItem_, &QAction::triggered, this,
            [this] { makeNewFolderInTree(tree_, menuNode_, false); });
    treeMenu_->addSeparator();
    search->setIcon(main_.action(QStringLiteral("FindX"))->icon());
    treeMenu_->addAction(main_.action(QStringLiteral("ConfigX")));
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Refreshed before the menu opens, so the folders shown match the current hidden-folder
        // setting.
        treeModel_->followHiddenFolderSetting();
        menuNode_ = tree_->indexAt(at);
        if (!menuNode_.isValid())
            menuNode_ = tree_->currentIndex();
        newFolderItem_->setEnabled(menuNode_.isValid());
        treeMenu_->popup(tree_->viewport()->mapToGlobal(at));
    });
}

void TFolderF::buildDropMenu() {
    dropMenu_ = new QMenu(this);
    dropMenu_->setObjectName(QStringLiteral("Pmenu1"));
    // Each item triggers one of the main window's actions. The last item has no handler and only
    // closes the menu.
    dropMenu_->addAction(QStringLiteral("&Kopírovať"), main_.action(QStringLiteral("CopyNowX")),
                         &QAction::trigger);
    dropMenu_->addAction(QStringLiteral("&Presunúť"), main_.action(QStringLiteral("RemoveNowX")),
                         &QAction::trigger);
    dropMenu_->addSeparator();
    dropMenu_->addAction(QStringLiteral("&Zrušiť"));
    // The drop menu has the main window's flat look (the tree's own menu keeps the desktop's).
    MenuXpStyle::apply(dropMenu_);
}

void TFolderF::restoreFolderAndPlace() {
    init->setFileName(program_.settingsFile());
    init->Load();
    // Falls back to the home folder when no folder is stored yet.
    storedFolder_ = init->ReadString(kSection, QStringLiteral("Directory"), QDir::homePath());
    // A stored folder that no longer exists is skipped: the tree then starts with nothing current,
    // and the program's current folder is not set here.
    if (QFileInfo(storedFolder_).isDir() && SelectFolder(storedFolder_)) {
        program_.setCurrentFolder(SelectedFolder());
        main_.statusPanels()->setPanelText(5, program_.currentFolder());
    }
    RestorePlace();
}

QString TFolderF::SelectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid())
        return {};
    const QString path = treeModel_->filePath(current);
    // A node whose filePath is empty yields an empty string rather than a lone slash.
    return path.isEmpty() ? QString() : withSlash(path);
}

bool TFolderF::SelectFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // Asking the model for the path makes the nodes along it, so the ancestors can be expanded
    // below even before their folders were read.
    const QModelIndex index = treeModel_->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    return true;
}

void TFolderF::attachNewModel() {
    FolderTreeModel* old = treeModel_;
    // The view makes a selection model for each model and leaves the old one to its owner.
    QItemSelectionModel* oldSelection = tree_->selectionModel();
    // The panel, not the view, owns the model, which is why the old one is deleted at the end.
    treeModel_ = new FolderTreeModel(program_.settings(), this);
    treeModel_->setObjectName(QStringLiteral("DirectModel"));
    // Connected before the view and its selection model are: they would move the highlight to
    // a neighbour of a folder taken away, which the list does not show.
    connect(treeModel_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &TFolderF::letGoOfRemovedFolder);
    tree_->setModel(treeModel_);
    // Each model gets its own follower; the old model's follower stops when that model is
    // destroyed below.
    keepCurrentFolderInView(tree_, treeModel_);
    for (int column = 1; column < treeModel_->columnCount(); ++column)
        tree_->hideColumn(column);
    // Deleted only after setModel, once the view no longer uses them. The selection model goes
    // first because it refers to the old model.
    delete oldSelection;
    delete old;
}

void TFolderF::ReRead() {
    // Everything to restore is captured as paths, because the old model's indexes die with it.
    const QString selected = SelectedFolder();
    const QModelIndex top = tree_->rootIndex();
    const QString topFolder = top.isValid() ? treeModel_->filePath(top) : QString();
    // The unfolded folders, each after its parent.
    QStringList unfolded;
    const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        // Only rows already loaded are walked; a folder the model has not read yet has zero rows
        // here.
        for (int row = 0; row < treeModel_->rowCount(parent); ++row) {
            const QModelIndex child = treeModel_->index(row, 0, parent);
            if (tree_->isExpanded(child)) {
                unfolded.append(treeModel_->filePath(child));
                collect(child);
            }
        }
    };
    collect(top);

    // Cleared before the swap, so a drop menu does not act on a node of the old model.
    dropNode_ = QPersistentModelIndex();
    attachNewModel();
    if (!topFolder.isEmpty())
        tree_->setRootIndex(treeModel_->index(topFolder));
    // Parents come before their children in the list, so each parent is expanded before its child.
    // A folder gone since then gives an invalid node and is skipped.
    for (const QString& folder : unfolded) {
        if (const QModelIndex node = treeModel_->index(folder); node.isValid())
            tree_->expand(node);
    }
    // A selected folder that is gone leaves nothing selected; the current folder stays.
    if (!selected.isEmpty())
        SelectFolder(selected);
}

QString TFolderF::DropFolder() const {
    if (!dropNode_.isValid())
        return {};
    return treeModel_->filePath(dropNode_);
}

void TFolderF::chooseSelectedFolder() {
    try {
        // The list cannot follow while a search, load or notice runs: the folder chosen waits,
        // highlighted, and is taken when the list is free.
        choicePending_ = program_.list().busy();
        if (choicePending_)
            return;
        const QString folder = SelectedFolder();
        // An empty selection, such as after a folder was taken away, starts nothing.
        if (!folder.isEmpty())
            main_.SetDir(folder);
    } catch (...) {
        // Exceptions are caught here, because this runs from signals and must not propagate out
        // through Qt's event loop.
        warnCaught(Q_FUNC_INFO);
    }
}

void TFolderF::letGoOfRemovedFolder(const QModelIndex& parent, int first, int last) {
    const QModelIndex current = tree_->currentIndex();
    // For example, if rows 3 to 5 under parent are about to go and the current folder is row 4,
    // the selection is cleared. Row 6, or a row under another parent, is left alone.
    if (current.isValid() && current.parent() == parent && current.row() >= first &&
        current.row() <= last)
        tree_->selectionModel()->clear();
}

void TFolderF::Savedata() {
    const QString selected = SelectedFolder();
    // With nothing selected, the last stored folder is written again rather than an empty one.
    if (!selected.isEmpty())
        storedFolder_ = selected;
    init->WriteString(kSection, QStringLiteral("Directory"), storedFolder_);
    TDockPanel::Savedata();
}

void TFolderF::searchMp3Files() {
    main_.action(QStringLiteral("FindX"))->trigger();
}

// ---------------------------------------------------------------------------------------------
// Dragging list lines onto the tree

bool TFolderF::isListDrag(const QMimeData* mime, QObject* source) const {
    // Lines of the main file list carry its model's item data.
    if (!mime)
        return false;
    // A drag from inside this program has a source. It counts only when that source is the list
    // view or one of its descendants, such as its viewport.
    if (source) {
        for (QObject* o = source; o; o = o->parent()) {
            if (o == main_.listView())
                return true;
        }
        return false;
    }
    // A drag with no source inside this program is judged by its data: it must carry the first
    // format the list's model offers.
    const QStringList types = main_.listView()->model()->mimeTypes();
    return !types.isEmpty() && mime->hasFormat(types.first());
}

bool TFolderF::eventFilter(QObject* watched, QEvent* event) {
    // The search settings may have changed while the tree was out of use.
    if (watched == tree_ && event->type() == QEvent::FocusIn)
        treeModel_->followHiddenFolderSetting();
    if (watched != tree_->viewport())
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
        // Every drag is accepted while it moves, so the tree keeps unfolding under it. The data is
        // checked only at the drop.
        move->acceptProposedAction();
        dragMovedTo(move->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        // Leaving the tree cancels a pending unfold.
        unfoldTimer_->stop();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (isListDrag(drop->mimeData(), drop->source())) {
            drop->acceptProposedAction();
            linesDroppedAt(drop->position().toPoint(),
                           tree_->viewport()->mapToGlobal(drop->position().toPoint()));
        } else {
            // Other data, such as files dragged from elsewhere, is refused.
            drop->ignore();
        }
        unfoldTimer_->stop();
        return true;
    }
    default:
        return TDockPanel::eventFilter(watched, event);
    }
}

void TFolderF::dragMovedTo(const QPoint& at) {
    try {
        const QModelIndex node = tree_->indexAt(at);
        platform::processMessages();
        // A new node under the pointer restarts the timer's full interval. Resting on the same
        // node lets the timer run out, and then that node unfolds.
        if (QPersistentModelIndex(node) != dropNode_) {
            unfoldTimer_->stop();
            unfoldTimer_->start();
            dropNode_ = node;
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

void TFolderF::unfoldDropNode() {
    try {
        // A node that is already expanded is left as it is.
        if (dropNode_.isValid() && !tree_->isExpanded(dropNode_))
            tree_->expand(dropNode_);
        // Redrawn at once, so the newly shown rows appear while the drag is still held.
        tree_->viewport()->update();
        platform::processMessages();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    unfoldTimer_->stop();
}

void TFolderF::linesDroppedAt(const QPoint& at, const QPoint& globalAt) {
    try {
        const QModelIndex node = tree_->indexAt(at);
        platform::processMessages();
        // The target is taken from the drop point itself, not from the last drag move, and
        // DropFolder then reads its path.
        dropNode_ = node;
        const QString folder = DropFolder();
        // The menu opens only over a folder that still exists. A drop below the rows gives an
        // empty path, and then nothing happens.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            dropMenu_->popup(globalAt);
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}
