#include "config/ColumnEditorList.h"

#include <QDragMoveEvent>
#include <QMimeData>

const QString ColumnEditorList::RowMimeType = QStringLiteral("application/x-melvora-column-row");

ColumnEditorList::ColumnEditorList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy, so that the view never removes the dragged row after the drop.
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
}

QStringList ColumnEditorList::mimeTypes() const {
    return {RowMimeType};
}

QMimeData* ColumnEditorList::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* data = new QMimeData;
    data->setData(RowMimeType,
                  items.isEmpty() ? QByteArray() : QByteArray::number(row(items.constFirst())));
    return data;
}

void ColumnEditorList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(RowMimeType)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ColumnEditorList::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(RowMimeType)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dragMovedOver(indexAt(event->position().toPoint()).row());
}

void ColumnEditorList::dropEvent(QDropEvent* event) {
    // The row is already where the drag left it.
    if (!event->mimeData()->hasFormat(RowMimeType)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
