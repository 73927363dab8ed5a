#include "config/ColumnEditorList.h"

#include <QDragMoveEvent>

ColumnEditorList::ColumnEditorList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy, so that the view never removes the dragged row after the drop.
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
}

void ColumnEditorList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColumnEditorList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dragMovedOver(indexAt(event->position().toPoint()).row());
}

void ColumnEditorList::dropEvent(QDropEvent* event) {
    // The row is already where the drag left it.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
