/*
 * Makes both of the file list's views accept drags of local files by filtering the events of their
 * viewports. Drag enter and drag move events are accepted as a copy only when takes() agrees. A
 * drop that passes the same test has its paths read at once, and they are reported through
 * dropped() from a zero-delay timer, once the event has been answered.
 */
#include "mainwindow/ListDropTarget.h"

#include "list/DroppedFiles.h"
#include "mainwindow/FileListView.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>

ListDropTarget::ListDropTarget(FileListView& list, std::function<bool()> takesDrops)
    : QObject(&list), takesDrops_(std::move(takesDrops)) {
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list.reportView()),
                                    static_cast<QAbstractItemView*>(list.iconView())}) {
        view->viewport()->setAcceptDrops(true);
        // The filter goes on the viewport rather than the view, because that is the widget drag
        // events are delivered to.
        view->viewport()->installEventFilter(this);
    }
}

bool ListDropTarget::takes(const QDropEvent& drop) const {
    return takesDrops_() && (drop.possibleActions() & Qt::CopyAction) && drop.mimeData() &&
           OffersLocalPaths(*drop.mimeData());
}

bool ListDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (takes(*drag)) {
            // A copy: the program only reads the paths, and a source told "moved" would delete
            // its files.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true keeps the viewport from handling the drag itself, whether it was accepted
        // or ignored.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!takes(*drop)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The paths are read now, the lines loaded once the drop is answered.
        const QStringList files = DroppedFiles(*drop->mimeData());
        // The list is captured by value, so it outlives the drop event. The timer is tied to this
        // object, so nothing is emitted once the object is destroyed.
        QTimer::singleShot(0, this, [this, files] { emit dropped(files); });
        return true;
    }
    default:
        // Every other event passes on untouched.
        return QObject::eventFilter(watched, event);
    }
}
