/*
 * Shows one list session's item model through two views in a stacked layout: a tree view for the
 * report style and a list view for the other three. Both views use one selection model owned by
 * this widget, so a selection survives a change of style. The session's change signals nest
 * through a depth counter that holds repaints back until the outermost end. The model's column
 * signals push hidden state and widths into the report header. Double-clicks, Enter, selection
 * changes and context-menu requests from either view go out again as line numbers or global
 * positions.
 */
#include "mainwindow/FileListView.h"

#include "list/ListSession.h"
#include "mainwindow/DesignScale.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <set>

namespace {

// The large icons' grid: the design's 96 x 72, or more where the list's font needs it, for
// a word of about a dozen wide characters a line and two lines of name under the 32-pixel icon.
QSize largeIconGrid(const QFontMetrics& metrics) {
    // Example: with an average character 8 pixels wide and a line spacing of 16, the grid is
    // max(96, 112) by max(72, 72), so 112 x 72.
    return {std::max(96, 14 * metrics.averageCharWidth()),
            std::max(72, 32 + 2 * metrics.lineSpacing() + 8)};
}

// The selection stays visible (in its active colours) while the list has no focus.
void keepSelectionVisible(QAbstractItemView* view) {
    // Only the Inactive group is changed; the Disabled group keeps its own colours.
    QPalette palette = view->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view->setPalette(palette);
}

// Gives both views the same behaviour: whole rows selected with Ctrl and Shift extending, no
// editing, dragging out only, and context menus raised as a signal that the constructor forwards.
void setUpView(QAbstractItemView* view) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    keepSelectionVisible(view);
}

} // namespace

// The selection model is built over the session's item model; each view must get that model before
// the selection model, because a view takes only a selection model over its own model.
FileListView::FileListView(ListSession& list, QWidget* parent)
    : QWidget(parent), model_(&list.model()),
      selection_(new QItemSelectionModel(list.itemModel(), this)), stack_(new QStackedLayout(this)),
      report_(new QTreeView(this)), icons_(new QListView(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    connect(&list, &ListSession::changesBegin, this, &FileListView::beginUpdate);
    connect(&list, &ListSession::changesEnd, this, &FileListView::endUpdate);

    report_->setObjectName(QStringLiteral("lviewReport"));
    report_->setModel(list.itemModel());
    report_->setSelectionModel(selection_);
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsMovable(false);
    report_->header()->setSectionsClickable(true);
    report_->header()->setHighlightSections(false);
    // A minimum of 0 lets a stored width of 0 from the model be applied by applyColumnLook without
    // being raised to the style's minimum.
    report_->header()->setMinimumSectionSize(0);
    setUpView(report_);

    icons_->setObjectName(QStringLiteral("lviewIcons"));
    icons_->setModel(list.itemModel());
    icons_->setSelectionModel(selection_);
    // The icon and list styles show only the first column of each line.
    icons_->setModelColumn(0);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setMovement(QListView::Static);
    setUpView(icons_);

    stack_->addWidget(report_);
    stack_->addWidget(icons_);
    setFocusProxy(report_);

    connect(model_, &FileListModel::columnsRebuilt, this, &FileListView::applyColumns);
    connect(model_, &FileListModel::columnLookChanged, this, &FileListView::applyColumnLook);
    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            &FileListView::onSelectionChanged);
    connect(report_->header(), &QHeaderView::sectionClicked, this, &FileListView::columnClicked);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
        // A double-click or Enter plays a line. Not the view's activation: on a desktop set to
        // open items with a single click it comes with every click that only selects a line.
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { emit lineActivated(index.row()); });
        // The filter sits on the view itself, so key presses that reach the view are seen here.
        view->installEventFilter(this);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // The position arrives in viewport coordinates, so the viewport maps it to the screen.
            emit contextMenuRequested(view->viewport()->mapToGlobal(at));
        });
    }
    // style_ already starts as vsReport, so no viewStyleChanged is sent during construction, but
    // the stack and focus proxy are still set.
    setViewStyle(vsReport);
}

bool FileListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = static_cast<QAbstractItemView*>(watched)->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid())
            emit lineActivated(current.row());
    }
    // The Enter key is not consumed: the view still handles it after lineActivated.
    return QWidget::eventFilter(watched, event);
}

void FileListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the large icons use a grid; the other styles get their sizes when setViewStyle runs.
    if (event->type() == QEvent::FontChange && style_ == vsIcon)
        icons_->setGridSize(largeIconGrid(QFontMetrics(font())));
}

QWidget* FileListView::currentView() const {
    return stack_->currentWidget();
}

void FileListView::setViewStyle(TViewStyle style) {
    // Compared before style_ is overwritten, so the signal is sent only on a real change.
    const bool changed = style != style_;
    style_ = style;
    if (style == vsReport) {
        stack_->setCurrentWidget(report_);
        setFocusProxy(report_);
    } else {
        const bool large = style == vsIcon;
        icons_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        icons_->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setWordWrap(large);
        icons_->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        icons_->setTextElideMode(Qt::ElideRight);
        icons_->setSpacing(style == vsSmallIcon ? 3 : large ? 0 : 1);
        // Large icons stand in a grid; small icons in rows and the list in columns, each item
        // as wide as its text.
        icons_->setGridSize(large ? largeIconGrid(QFontMetrics(font())) : QSize());
        icons_->setUniformItemSizes(large);
        stack_->setCurrentWidget(icons_);
        setFocusProxy(icons_);
    }
    if (changed)
        emit viewStyleChanged();
}

int FileListView::columnWidth(int column) const {
    if (column < 0 || column >= model_->columnTotal())
        return 0;
    return report_->header()->sectionSize(column);
}

ColumnWidths FileListView::defaultColumnWidths() const {
    // MeasuredColumnWidths gets the design scale and a measurer that asks the style how wide a
    // single display cell with the given text would be.
    return MeasuredColumnWidths(designScale(report_->fontMetrics()), [this](const QString& text) {
        // What a line's cell asks of its column, as the view's delegate measures it.
        QStyleOptionViewItem option;
        option.initFrom(report_);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        return report_->style()
            ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), report_)
            .width();
    });
}

int FileListView::selectedCount() const {
    return int(selectedLines().size());
}

bool FileListView::isSelected(int line) const {
    return selection_->isSelected(model_->index(line, 0));
}

int FileListView::firstSelected() const {
    const QList<int> lines = selectedLines();
    // The list is in ascending order, so its first element is the topmost selected line.
    return lines.isEmpty() ? -1 : lines.first();
}

QList<int> FileListView::selectedLines() const {
    // By ranges, not by cells: a whole-row selection of many lines holds a cell per column.
    std::set<int> rows;
    // Each range adds its rows once; the set removes rows repeated across ranges and keeps them in
    // ascending order.
    for (const QItemSelectionRange& range : selection_->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    return QList<int>(rows.begin(), rows.end());
}

void FileListView::setSelected(int line, bool selected) {
    if (line < 0 || line >= model_->lineCount())
        return;
    // The Rows flag extends the one index to its whole row, matching the views' row selection.
    selection_->select(model_->index(line, 0),
                       (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                           QItemSelectionModel::Rows);
}

void FileListView::selectAll() {
    if (model_->lineCount() == 0 || model_->columnTotal() == 0)
        return;
    // The single range covers every cell from the first to the last line, so whole rows are
    // selected; cells already selected stay so.
    const QItemSelection all(model_->index(0, 0),
                             model_->index(model_->lineCount() - 1, model_->columnTotal() - 1));
    selection_->select(all, QItemSelectionModel::Select);
}

void FileListView::clearSelection() {
    selection_->clearSelection();
}

void FileListView::beginUpdate() {
    // Calls nest: only the first one turns repaints off. Example: begin, begin, end, end turns
    // them back on only at the second end.
    if (updateDepth_++ == 0)
        setUpdatesEnabled(false);
}

void FileListView::endUpdate() {
    // An end with no begin open is ignored, so the depth never goes below 0; updateEnded follows
    // the repaints being turned back on.
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        setUpdatesEnabled(true);
        emit updateEnded();
    }
}

void FileListView::applyColumns() {
    for (int i = 0; i < model_->columnTotal(); ++i) {
        // The loop runs over the model's current columns, setting each one's hidden state and then
        // its width.
        report_->setColumnHidden(i, model_->column(i).hidden);
        applyColumnLook(i);
    }
}

void FileListView::applyColumnLook(int column) {
    report_->header()->resizeSection(column, model_->column(column).width);
}

void FileListView::onSelectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    Q_UNUSED(deselected);
    // Only the newly selected part is tested, so a change that only deselects sends false.
    emit selectionChanged(!selected.isEmpty());
}
