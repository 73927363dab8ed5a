#pragma once

#include <QListWidget>

// The settings dialog's column editor: a list of check boxes whose selected row follows the
// mouse while it is dragged within the list. The row moves on every drag move (there is no
// separate drop step); the list only reports where the drag is, the dialog moves the row.
class ColumnEditorList : public QListWidget {
    Q_OBJECT

public:
    explicit ColumnEditorList(QWidget* parent = nullptr);

    // What a drag of a row carries: only this list's drags move rows.
    static const QString RowMimeType;

signals:
    // A drag moved over the list; row is the row under the point, -1 when there is none.
    void dragMovedOver(int row);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
