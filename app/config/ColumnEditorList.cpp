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
    auto* mime = new QMimeData;
    mime->setData(RowMimeType,
                  items.isEmpty() ? QByteArray() : QByteArray::number(row(items.constFirst())));
    return mime;
}

namespace {

// Takes a drag of one of the list's rows, as a copy; ignores any other. True when taken.
bool acceptRowDrag(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(ColumnEditorList::RowMimeType)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

void ColumnEditorList::dragEnterEvent(QDragEnterEvent* event) {
    acceptRowDrag(event);
}

void ColumnEditorList::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptRowDrag(event))
        emit dragMovedOver(indexAt(event->position().toPoint()).row());
}

void ColumnEditorList::dropEvent(QDropEvent* event) {
    // The row is already where the drag left it.
    acceptRowDrag(event);
}
