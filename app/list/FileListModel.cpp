/*
 * Serves the file list as a Qt table model over three collections: the columns, the lines (text
 * cells plus a file index, a picture and a file identity) and the entries, which are the paths a
 * line's file index points into. Appended lines stay out of view until publishLines announces them
 * as inserted rows, so rowCount follows shown_ rather than lines_, and each method that changes or
 * signals existing rows publishes first. Line counts per file identity are built lazily by the
 * first lineCountOfFile and kept up by countFile afterwards. Removing an entry shifts every higher
 * file index down by one through renumberAfter.
 */
#include "list/FileListModel.h"

#include "list/ListText.h"
#include "list/MergeSort.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace sys {

// For the lines counted per file.
static size_t qHash(const FileId& file, size_t seed) noexcept {
    // Declared in FileId's own namespace so that argument-dependent lookup finds it for the QHash
    // keyed by file; device and inode are hashed together.
    return qHashMulti(seed, quint64(file.device), quint64(file.inode));
}

} // namespace sys

namespace {

// Inode 0 names no file.
bool known(const sys::FileId& file) {
    return file.inode != 0;
}

} // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FileListModel::setPictures(const QList<QIcon>& pictures) {
    pictures_ = pictures;
}

void FileListModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    // Lines and the lazy counts are dropped together with the old columns, so lines must be loaded
    // again for the new ones.
    columns_ = columns;
    lines_.clear();
    shown_ = 0;
    linesPerFile_.clear();
    filesCounted_ = false;
    endResetModel();
    emit columnsRebuilt();
}

int FileListModel::columnOf(const QString& caption) const {
    for (int index = 0; index < columnTotal(); ++index) {
        // Hidden columns never match, so the file index column cannot be found by its caption.
        if (!columns_[index].hidden && columns_[index].caption == caption)
            return index;
    }
    return -1;
}

void FileListModel::setColumnLook(int index, int width, Qt::Alignment alignment) {
    if (index < 0 || index >= columnTotal())
        return;
    // Publishing first makes every line a valid row; index() returns an invalid index past
    // rowCount, which would spoil the dataChanged range below.
    publishLines();
    columns_[index].width = width;
    columns_[index].alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (!lines_.isEmpty())
        emit dataChanged(this->index(0, index), this->index(lineCount() - 1, index),
                         {Qt::TextAlignmentRole});
    emit columnLookChanged(index);
}

FileListModel::Line FileListModel::makeLine(const QStringList& cells, int imageIndex) {
    Line made;
    made.imageIndex = imageIndex;
    LineCells::Builder builder;
    // Every cell but the last is text, and the last is the file index. Examples: ["a","7"] keeps 7
    // as a number; ["a","07"] sets fileIndex 7 but keeps "07" as a text cell; ["a","x"] sets
    // fileIndex -1. In each case cellCount equals the input's size, so cellTexts gives the same
    // list back.
    const qsizetype texts = cells.isEmpty() ? 0 : cells.size() - 1;
    for (qsizetype cell = 0; cell < texts; ++cell)
        builder.addText(cells[cell]);
    if (!cells.isEmpty()) {
        // A file index as the list writes it is kept as its number; any other text as it is.
        bool ok = false;
        const QString& last = cells.last();
        const int index = last.toInt(&ok);
        made.fileIndex = ok ? index : -1;
        made.indexCell = ok && QString::number(index) == last ? IndexCell::Number : IndexCell::Text;
        if (made.indexCell == IndexCell::Text)
            builder.addText(last);
    }
    made.cells = builder.take();
    return made;
}

int FileListModel::addLine(QStringList cells, int imageIndex) {
    const int line = lineCount();
    // The returned number is the line's place in lines_ and holds even before the line is shown;
    // this overload sets no file identity and counts nothing.
    lines_.append(makeLine(cells, imageIndex));
    if (!holding_)
        publishLines();
    return line;
}

int FileListModel::addLine(LineCells cells, int fileIndex, int imageIndex, sys::FileId file) {
    const int line = lineCount();
    lines_.append(Line{std::move(cells), fileIndex, imageIndex, IndexCell::Number, file});
    countFile(file, 1);
    if (!holding_)
        publishLines();
    return line;
}

void FileListModel::holdLines(bool hold) {
    // While lines are held, addLine only appends; releasing the hold publishes all pending lines
    // in one insertion.
    holding_ = hold;
    if (!hold)
        publishLines();
}

void FileListModel::publishLines() {
    const int total = lineCount();
    if (shown_ >= total)
        return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void FileListModel::publishSome() {
    // Publishes once the pending lines reach a quarter of those already shown, and at least one:
    // with 400 shown, that is at 100 pending. Each publication grows the view by at least a
    // quarter, so a long load sends few insertions.
    if (lineCount() - shown_ >= std::max(1, shown_ / 4))
        publishLines();
}

void FileListModel::reserveLines(int count) {
    if (count > lines_.size())
        lines_.reserve(count);
}

void FileListModel::removeLine(int line) {
    if (line < 0 || line >= lineCount())
        return;
    publishLines();
    // Pending lines are published first, so the removed row and the new shown_ agree with the
    // views.
    beginRemoveRows({}, line, line);
    countFile(lines_[line].file, -1);
    lines_.removeAt(line);
    shown_ = lineCount();
    endRemoveRows();
}

void FileListModel::clearLines() {
    beginResetModel();
    lines_.clear();
    shown_ = 0;
    linesPerFile_.clear();
    filesCounted_ = false;
    endResetModel();
}

int FileListModel::cellCount(int line) const {
    const Line& l = lines_[line];
    // An index kept as a number adds one virtual cell after the texts; an index kept as text is
    // already among them.
    return l.cells.count() + (l.indexCell == IndexCell::Number ? 1 : 0);
}

QString FileListModel::cellText(int line, int cell) const {
    if (line < 0 || line >= lineCount() || cell < 0 || cell >= cellCount(line))
        return {};
    const Line& l = lines_[line];
    if (cell == l.cells.count())
        return QString::number(l.fileIndex);
    return l.cells.text(cell);
}

QStringList FileListModel::cellTexts(int line) const {
    QStringList texts;
    for (int cell = 0; cell < cellCount(line); ++cell)
        texts.append(cellText(line, cell));
    return texts;
}

void FileListModel::appendCellBytes(int line, int cell, std::string& out) const {
    if (line < 0 || line >= lineCount() || cell < 0 || cell >= cellCount(line))
        return;
    const Line& l = lines_[line];
    // The file index is written as decimal ASCII, and text cells are appended in CP1250.
    if (cell == l.cells.count())
        out += std::to_string(l.fileIndex);
    else
        l.cells.appendCp1250(cell, out);
}

void FileListModel::setCellText(int line, int cell, const QString& text) {
    if (line < 0 || line >= lineCount() || cell < 0 || cell >= cellCount(line))
        return;
    publishLines();
    Line& l = lines_[line];
    bool ok = false;
    const int number = text.toInt(&ok);
    // The fast path applies only to a numeric index cell given a canonical number. Anything else
    // rebuilds the line through makeLine, which parses the last cell again, so writing "abc" there
    // sets fileIndex to -1.
    if (l.indexCell == IndexCell::Number && cell == l.cells.count() && ok &&
        QString::number(number) == text) {
        // The renumbering of a removal: no text to rebuild.
        l.fileIndex = number;
    } else {
        QStringList texts = cellTexts(line);
        texts[cell] = text;
        const sys::FileId file = l.file;
        l = makeLine(texts, l.imageIndex);
        // makeLine knows no file identity, so the old one is put back; the per-file counts stay
        // correct because the identity does not change.
        l.file = file;
    }
    const QModelIndex at = index(line, cell);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::ToolTipRole});
}

void FileListModel::setCells(int line, const LineCells& cells) {
    if (line < 0 || line >= lineCount())
        return;
    publishLines();
    Line& l = lines_[line];
    // The last cell, the file index, is never written: with four cells and three or more given,
    // only the first three change.
    const int written = std::min(cellCount(line) - 1, cells.count());
    if (written <= 0)
        return;
    // With the same number of text cells, the cells are replaced whole without going through text.
    if (l.indexCell == IndexCell::Number && cells.count() == l.cells.count()) {
        l.cells = cells;
    } else {
        QStringList texts = cellTexts(line);
        for (int c = 0; c < written; ++c)
            texts[c] = cells.text(c);
        const sys::FileId file = l.file;
        l = makeLine(texts, l.imageIndex);
        l.file = file;
    }
    emit dataChanged(index(line, 0), index(line, written - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

void FileListModel::setImageIndex(int line, int imageIndex) {
    if (line < 0 || line >= lineCount())
        return;
    publishLines();
    lines_[line].imageIndex = imageIndex;
    const QModelIndex at = index(line, 0);
    // Only column 0 shows a picture, so only that cell is signalled.
    emit dataChanged(at, at, {Qt::DecorationRole});
}

sys::FileId FileListModel::fileIdOf(int line) const {
    return line >= 0 && line < lineCount() ? lines_[line].file : sys::FileId();
}

void FileListModel::setFileId(int line, sys::FileId file) {
    if (line < 0 || line >= lineCount() || lines_[line].file == file)
        return;
    countFile(lines_[line].file, -1);
    lines_[line].file = file;
    countFile(file, 1);
}

void FileListModel::countFile(const sys::FileId& file, int change) {
    // There is nothing to maintain until the first lineCountOfFile builds the counts.
    if (!filesCounted_ || !known(file))
        return;
    const auto counted = linesPerFile_.find(file);
    if (counted == linesPerFile_.end()) {
        if (change > 0)
            linesPerFile_.insert(file, change);
    } else if ((counted.value() += change) <= 0) {
        linesPerFile_.erase(counted);
    }
}

int FileListModel::lineCountOfFile(const sys::FileId& file) const {
    if (!known(file))
        return 0;
    // The counts are built once from all lines, unpublished ones included, and are then kept up by
    // countFile until a reset clears them.
    if (!filesCounted_) {
        filesCounted_ = true;
        linesPerFile_.reserve(lines_.size());
        for (const Line& l : lines_) {
            if (known(l.file))
                ++linesPerFile_[l.file];
        }
    }
    return linesPerFile_.value(file);
}

QList<int> FileListModel::linesOfFile(const sys::FileId& file) const {
    QList<int> lines;
    // The count spares a full scan for a file with no lines; otherwise the lines are collected in
    // ascending order.
    if (lineCountOfFile(file) == 0)
        return lines;
    for (int line = 0; line < lineCount(); ++line) {
        if (lines_[line].file == file)
            lines.append(line);
    }
    return lines;
}

void FileListModel::sortLines(const std::function<int(int, int)>& compare) {
    publishLines();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorts a permutation of line numbers, then moves the lines into their new places.
    QList<int> order(lineCount());
    std::iota(order.begin(), order.end(), 0);
    // Safe whatever the comparison answers: it need not be a strict weak ordering.
    mergeSortStable(order, compare);
    QList<Line> sorted;
    sorted.reserve(order.size());
    QList<int> newPlace(order.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(std::move(lines_[order[i]]));
        // newPlace maps each old row to its new one: order [2,0,1] gives newPlace[2]=0,
        // newPlace[0]=1 and newPlace[1]=2.
        newPlace[order[i]] = i;
    }
    lines_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newPlace[old.row()], old.column()));
    // Persistent indexes held by views move with their lines, as a layout change requires.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FileListModel::fileIndexOf(int line) const {
    if (line < 0 || line >= lineCount())
        return -1;
    return lines_[line].fileIndex;
}

QString FileListModel::fileNameOf(int line) const {
    return entry(fileIndexOf(line));
}

QString FileListModel::entry(int index) const {
    // Out of range gives an empty text, so a line whose index is -1 has an empty file name.
    return index >= 0 && index < entries_.size() ? entries_[index] : QString();
}

void FileListModel::clearList() {
    entries_.clear();
    clearLines();
}

std::pair<int, int> FileListModel::appendEntries(const QStringList& paths) {
    const int first = entryCount();
    entries_.append(paths);
    if (!paths.isEmpty())
        emit entriesChanged();
    // The range of the new indexes: with 5 entries, 3 more give {5, 7}, while none gives the empty
    // range {5, 4} and no signal.
    return {first, entryCount() - 1};
}

QList<int> FileListModel::renameEntries(const QString& from, const QString& to) {
    QList<int> renamed;
    // Every equal entry is renamed, in ascending order of index; lines keep their indexes, so no
    // signal is needed.
    for (int index = int(entries_.indexOf(from)); index >= 0;
         index = int(entries_.indexOf(from, index + 1))) {
        entries_[index] = to;
        renamed.append(index);
    }
    return renamed;
}

QStringList FileListModel::pathsOfLines(const QList<int>& lines) const {
    QList<int> ordered = lines;
    // Sorted and deduplicated, so a line asked for twice gives its path once and paths come in
    // line order; only paths that listtext::carried accepts are kept.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    QStringList paths;
    for (const int line : ordered) {
        const QString path = fileNameOf(line);
        if (listtext::carried(path))
            paths.append(path);
    }
    return paths;
}

int FileListModel::lineOfEntry(int entry) const {
    if (entry < 0)
        return -1;
    for (int line = 0; line < lineCount(); ++line) {
        if (fileIndexOf(line) == entry)
            return line;
    }
    return -1;
}

int FileListModel::lineOfFile(const QString& path) const {
    // Names that differ in letter case are different files here.
    for (int entry = 0; entry < entries_.size(); ++entry) {
        if (entries_[entry] != path)
            continue;
        // An entry without a line is passed over, so a later equal entry that has one is still
        // found.
        const int line = lineOfEntry(entry);
        if (line >= 0)
            return line;
    }
    return -1;
}

void FileListModel::removeLineAndEntry(int line) {
    if (line < 0 || line >= lineCount())
        return;
    const int entry = fileIndexOf(line);
    const bool named = entry >= 0 && entry < entries_.size();
    // The entry is removed first, then the line, so that renumberAfter works on current row
    // numbers. Example: with entries 0 to 4 and entry 2 removed, the lines holding 3 and 4 become
    // 2 and 3.
    if (named)
        entries_.removeAt(entry);
    removeLine(line);
    // A line without an entry of its own leaves the other lines' numbers as they are.
    if (named)
        renumberAfter(entry);
}

void FileListModel::removeEntry(int entry) {
    if (entry < 0 || entry >= entryCount())
        return;
    const int line = lineOfEntry(entry);
    // An entry that a line shows goes through removeLineAndEntry, which also removes that line.
    if (line >= 0) {
        removeLineAndEntry(line);
        return;
    }
    entries_.removeAt(entry);
    renumberAfter(entry);
    emit entriesChanged();
}

void FileListModel::renumberAfter(int entry) {
    for (int other = 0; other < lineCount(); ++other) {
        const int index = fileIndexOf(other);
        // setCellText on the last cell takes its fast path for a numeric index, so no text is
        // rebuilt.
        if (index > entry)
            setCellText(other, cellCount(other) - 1, QString::number(index - 1));
    }
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // Only published lines are rows; the rest wait in lines_ for publishLines.
    return parent.isValid() ? 0 : shown_;
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnTotal();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Rows at or past shown_ are not yet known to views and give nothing.
    if (!index.isValid() || index.row() >= shown_ || index.column() >= columnTotal())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(index.row(), index.column());
    case Qt::DecorationRole: {
        const int picture = lines_[index.row()].imageIndex;
        if (index.column() == 0 && picture >= 0 && picture < pictures_.size())
            return pictures_[picture];
        return {};
    }
    case Qt::TextAlignmentRole:
        // Every cell is centred vertically, whatever the column's horizontal alignment.
        return QVariant::fromValue(columns_[index.column()].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnTotal())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Lines can be selected and dragged, but never edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}
