/*
 * Provides the folder tree's model and two helpers that act on a tree view showing it.
 * FolderTreeModel lists only folders, read-only, from "/", and remembers in newFolder_ the one
 * node made by makeNewFolder. flags and setData open only that node for renaming, and each
 * successful rename points newFolder_ at the renamed node. makeNewFolderInTree runs the sequence:
 * make the folder, expand its parent, scroll to it, then start the editor whose commit reaches
 * setData. keepCurrentFolderInView attaches a CurrentFolderFollower that scrolls back to the
 * current node on row inserts and layout changes until user input or the model's destruction
 * removes it.
 */
#include "folder/FolderTreeModel.h"

#include "program/Settings.h"

#include "MessageBox.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Lives as the tree's child; gone once the user takes over the tree or its model goes (the
// folder panel's Ctrl+R puts a new one in).
class CurrentFolderFollower : public QObject {
public:
    // Parenting to the view ties the follower's life to the tree. A scroll-bar action (dragging
    // the handle, clicking the bar or its arrows) counts as the user taking over, like the input
    // filtered below.
    CurrentFolderFollower(QTreeView* view, QFileSystemModel* folders)
        : QObject(view), tree(view), model(folders) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &CurrentFolderFollower::follow);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CurrentFolderFollower::follow);
        connect(model, &QObject::destroyed, this, &CurrentFolderFollower::stop);
        connect(tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                &CurrentFolderFollower::stop);
        // Both filters are needed: mouse presses and wheel events reach the viewport, while key
        // presses reach the tree itself.
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            stop();
            break;
        default:
            break;
        }
        // Events are only watched, never swallowed, so the tree still handles the press, wheel or
        // key that stopped the follower.
        return QObject::eventFilter(watched, event);
    }

private:
    void stop() {
        // Cleared first so that signals arriving before the deferred deletion no longer scroll.
        following = false;
        deleteLater();
    }

    void follow() {
        // Once the tree shows another model, the follower made for that model does the scrolling
        // and this one stays idle.
        if (!following || tree->model() != model)
            return;
        const QModelIndex current = tree->currentIndex();
        if (current.isValid())
            tree->scrollTo(current);
    }

    QTreeView* tree;
    const QFileSystemModel* model;
    bool following = true;
};

} // namespace

FolderTreeModel::FolderTreeModel(const Settings& settings, QObject* parent)
    : QFileSystemModel(parent), settings_(settings) {
    setReadOnly(true);
    // AllDirs lists folders regardless of any name filter, Drives adds filesystem roots and
    // NoDotAndDotDot drops the . and .. entries, so only real folders become rows.
    setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    followHiddenFolderSetting();
    // The filter is set before the root path, so the first read from "/" already uses it.
    setRootPath(QStringLiteral("/"));
}

void FolderTreeModel::followHiddenFolderSetting() {
    // Only the Hidden bit changes. For example, AllDirs|Drives|NoDotAndDotDot gains Hidden while
    // the setting is on and loses it otherwise.
    const QDir::Filters wanted = settings_.option(Setting::HiddenFolders)
                                     ? filter() | QDir::Hidden
                                     : filter() & ~QDir::Filters(QDir::Hidden);
    // setFilter runs only on a real change, so opening the menu or focusing the tree does not make
    // the model refilter its rows each time.
    if (wanted != filter())
        setFilter(wanted);
}

QString FolderTreeModel::freeNewFolderName(const QString& folder) {
    const QDir dir(folder);
    // The first try uses the bare name, number 2 gives the name followed by " (2)", and so on
    // until a free name is found.
    for (int number = 1;; ++number) {
        const QString name = number == 1
                                 ? kNewFolderName
                                 : QStringLiteral("%1 (%2)").arg(kNewFolderName).arg(number);
        const QFileInfo info(dir.filePath(name));
        // A dangling symbolic link reports exists() as false yet still blocks mkdir, so isSymLink
        // is checked too.
        if (!info.exists() && !info.isSymLink())
            return name;
    }
}

QModelIndex FolderTreeModel::makeNewFolder(const QModelIndex& parent, QString* reason) {
    const QString folder = filePath(parent);
    // An invalid parent gives an empty path. The reason is the system's text for ENOENT, so it
    // reads like any other failed mkdir.
    if (!parent.isValid() || folder.isEmpty()) {
        *reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return {};
    }
    const QString path = QDir(folder).filePath(freeNewFolderName(folder));
    // mkdir is called directly so that errno supplies the system's reason; the 0777 mode is
    // narrowed by the process umask.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    // The model adds a node for a path that exists the moment it is asked for it.
    newFolder_ = index(path);
    return newFolder_;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QFileSystemModel::flags(index);
    // The isValid check keeps an invalid index from matching newFolder_ while that is still unset
    // and itself invalid.
    return index.isValid() && index == newFolder_ ? base | Qt::ItemIsEditable : base;
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Edits of any other node or role are refused, so no older folder can be renamed through the
    // tree.
    if (role != Qt::EditRole || !index.isValid() || index != newFolder_)
        return false;
    const QString name = value.toString();
    // Committing the unchanged name succeeds without touching the disk.
    if (name == fileName(index))
        return true;
    const QString caption = kNewFolderName;
    // A name made only of spaces, a name containing a slash or NUL, and "." or ".." cannot name a
    // new entry in the parent folder.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) ||
        name == QLatin1String(".") || name == QLatin1String("..")) {
        platform::messageBox(QStringLiteral("Meno priečinka nie je platné: %1").arg(name), caption,
                             platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    const QFileInfo target(QDir(filePath(index.parent())).filePath(name));
    // Checked here so that the user gets a box naming the clash. A dangling link of that name
    // counts as taken.
    if (target.exists() || target.isSymLink()) {
        platform::messageBox(
            QStringLiteral("Priečinok sa nedá premenovať.\rMeno %1 už existuje.").arg(name),
            caption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    const QString renamed = target.filePath();
    // The base class renames on disk. When it fails, newFolder_ is left on the old node.
    if (!QFileSystemModel::setData(index, name, role))
        return false;
    // The model gives the renamed folder a new node.
    newFolder_ = this->index(renamed);
    return true;
}

void keepCurrentFolderInView(QTreeView* tree, QFileSystemModel* model) {
    // No pointer is kept: the tree owns the follower, and the follower deletes itself when it
    // stops.
    new CurrentFolderFollower(tree, model);
}

void makeNewFolderInTree(QTreeView* tree, const QModelIndex& parent, bool makeCurrent) {
    auto* model = qobject_cast<FolderTreeModel*>(tree->model());
    // With any other model or with no parent node, nothing happens.
    if (!model || !parent.isValid())
        return;
    QString reason;
    const QModelIndex made = model->makeNewFolder(parent, &reason);
    if (!made.isValid()) {
        platform::messageBox(QStringLiteral("Priečinok sa nedá vytvoriť v %1.\r%2")
                                 .arg(QDir::toNativeSeparators(model->filePath(parent)), reason),
                             FolderTreeModel::kNewFolderName,
                             platform::MB_OK | platform::MB_ICONERROR, tree);
        return;
    }
    // The parent is expanded first, so the new row is shown before the view scrolls to it and
    // opens its editor.
    tree->expand(parent);
    if (makeCurrent)
        tree->setCurrentIndex(made);
    tree->scrollTo(made);
    // edit() starts the editor even though the tree's edit triggers are off, and it succeeds
    // because flags marks this node as editable.
    tree->edit(made);
}
