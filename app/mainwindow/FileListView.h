#pragma once

#include "list/ColumnTable.h"
#include "list/FileListModel.h"

#include <QWidget>

class ListSession;
class QItemSelection;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;

// The file list: the list session's store shown in four view styles (large icons, small icons
// and list by a list view, report with its columns by a tree view), both views sharing one
// selection. Several lines can be selected, always whole rows; the list is read-only: its lines
// change only through the session, and repaints wait while the session makes many changes.
class FileListView : public QWidget {
    Q_OBJECT
    // The settings store keeps the style by its value names ("vsReport").
    Q_PROPERTY(TViewStyle ViewStyle READ ViewStyle WRITE setViewStyle NOTIFY viewStyleChanged)

public:
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    Q_ENUM(TViewStyle)

    explicit FileListView(ListSession& list, QWidget* parent = nullptr);

    const FileListModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const { return selection_; }
    QTreeView* reportView() const { return report_; }
    QListView* iconView() const { return icons_; }
    // The view showing now.
    QWidget* currentView() const;

    TViewStyle ViewStyle() const { return style_; }
    void setViewStyle(TViewStyle style);

    // Column widths as the user left them (report view).
    int columnWidth(int column) const;
    // Each kind's default width in the report view's font and style.
    ColumnWidths defaultColumnWidths() const;

    // Selection by line.
    int selectedCount() const;
    bool isSelected(int line) const;
    // The first selected line from the top, -1 when none.
    int firstSelected() const;
    QList<int> selectedLines() const;
    void setSelected(int line, bool selected);
    void selectAll();
    void clearSelection();

    // Repaints are held back between these (bulk loads).
    void beginUpdate();
    void endUpdate();
    bool updating() const { return updateDepth_ > 0; }

signals:
    void viewStyleChanged();
    // A line's selection changed: selected tells whether lines were selected (not only
    // deselected) by this change.
    void selectionChanged(bool selected);
    void columnClicked(int column);
    void lineActivated(int line);
    void contextMenuRequested(const QPoint& globalPos);
    // The outermost endUpdate ran.
    void updateEnded();

protected:
    // A new font gives the large icons a grid that fits it.
    void changeEvent(QEvent* event) override;
    // Enter on either view plays its current line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns();
    void applyColumnLook(int column);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    const FileListModel* model_;
    QItemSelectionModel* selection_;
    QStackedLayout* stack_;
    QTreeView* report_;
    QListView* icons_;
    TViewStyle style_ = vsReport;
    int updateDepth_ = 0;
};
