#include "folder/FolderTreeModel.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Lives as the tree's child; gone once the user takes over the tree or its model goes (the
// folder panel's Ctrl+R puts a new one in).
class CurrentFolderFollower : public QObject {
public:
    CurrentFolderFollower(QTreeView* view, QFileSystemModel* folders)
        : QObject(view), tree(view), model(folders) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &CurrentFolderFollower::follow);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CurrentFolderFollower::follow);
        connect(model, &QObject::destroyed, this, &CurrentFolderFollower::stop);
        connect(tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                &CurrentFolderFollower::stop);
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
        return QObject::eventFilter(watched, event);
    }

private:
    void stop() {
        following = false;
        deleteLater();
    }

    void follow() {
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

QFileSystemModel* newFolderTreeModel(QObject* parent) {
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model->setRootPath(QStringLiteral("/"));
    model->setReadOnly(true);
    return model;
}

void keepCurrentFolderInView(QTreeView* tree, QFileSystemModel* model) {
    new CurrentFolderFollower(tree, model);
}
