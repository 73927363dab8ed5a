#pragma once

#include "list/LineCells.h"

#include "FileId.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>

// The store of the file list: the full paths of the listed files (Filelist) and the lines that
// show them, with the columns, in one model, so that every view style shows (and a sort
// reorders) the same thing. A line is its caption (cell 0) and its sub-items (cells 1 and on);
// its last cell, under the hidden last column, is the index of its file in Filelist. A path
// whose file could not be read stays in Filelist without a line.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool hidden = false;
    };

    explicit FileListModel(QObject* parent = nullptr);

    // The pictures of the four tag states, each with its 16 and 32 pixel form.
    void setPictures(const QList<QIcon>& pictures);

    // The listed paths (entries). Lines name them by index, so an entry is only ever removed
    // together with renumbering the lines (removeLineAndEntry). This store is their only
    // writer: the windows read them and change them through the calls below.
    const QStringList& entries() const { return entries_; }
    int entryCount() const { return int(entries_.size()); }
    // The path of an entry, empty when there is none.
    QString entry(int index) const;
    // Empties the list: every line and entry.
    void clearList();
    // Appends the paths as entries without lines; returns the range of the new entries to load
    // (first, last; last < first when none was given).
    std::pair<int, int> appendEntries(const QStringList& paths);
    // Every entry holding from holds to afterwards (a path can be listed more than once);
    // returns those entries in order.
    QList<int> renameEntries(const QString& from, const QString& to);
    // The paths of lines in list order, each line once, leaving out the lines without a path
    // and the paths a list text cannot carry (a CR or LF would split them into other paths).
    // Every command that hands selected files on takes them from here.
    QStringList pathsOfLines(const QList<int>& lines) const;

    // Columns.
    int columnTotal() const { return int(columns_.size()); }
    const Column& column(int index) const { return columns_[index]; }
    // The first visible column from the left whose caption is this one (exactly, with case);
    // -1 when no visible column has it.
    int columnOf(const QString& caption) const;
    void setColumns(const QList<Column>& columns); // removes every line too
    void setColumnLook(int index, int width, Qt::Alignment alignment);

    // Lines.
    int lineCount() const { return int(lines_.size()); }
    // Appends a line that is complete (caption, sub-items, file index); returns its index.
    int addLine(QStringList cells, int imageIndex);
    // The same for the cells of the visible columns and the file index apart: the line's last
    // cell is fileIndex in decimal. file: the file its path led to when it was read.
    int addLine(LineCells cells, int fileIndex, int imageIndex, sys::FileId file = {});
    // While held, appended lines are kept but announced to the views together, at the next
    // publishLines() or when the hold ends: a bulk load then costs the views one insertion
    // per batch instead of one per line. Every other change publishes the held lines first.
    // Views see rowCount() only, so held lines are simply not there for them yet.
    void holdLines(bool hold);
    void publishLines();
    // Publishes the held lines once they number a quarter of those the views know: a tree
    // view lays out all its rows at each insertion, so a load that ran the event loop with
    // every batch would cost it time in the square of the lines.
    void publishSome();
    void reserveLines(int count);
    void removeLine(int line);
    void clearLines();
    QString cellText(int line, int cell) const;
    // The cell's text as CP1250 bytes (a character the code page lacks becomes '?'), appended
    // to out: the sort's keys.
    void appendCellBytes(int line, int cell, std::string& out) const;
    // Rewrites a cell that the line has; a cell beyond its last does nothing.
    void setCellText(int line, int cell, const QString& text);
    // Rewrites the cells before the file index with these, as far as the line has cells; the
    // file index and the number of cells stay.
    void setCells(int line, const LineCells& cells);
    int cellCount(int line) const;
    int imageIndex(int line) const { return lines_[line].imageIndex; }
    void setImageIndex(int line, int imageIndex);
    // The file (device and inode) a line's path led to when it was last read; an inode of 0
    // when not known. Links and second names make one file the file of several lines.
    sys::FileId fileIdOf(int line) const;
    void setFileId(int line, sys::FileId file);
    // How many lines show a file, and which, in list order. The count is kept from the first
    // question on, so that asking about a file no other line shows costs no look through the
    // list; a file not known is shown by none.
    int lineCountOfFile(const sys::FileId& file) const;
    QList<int> linesOfFile(const sys::FileId& file) const;
    // Reorders the lines by a comparison (negative, zero, positive); selections follow.
    void sortLines(const std::function<int(int, int)>& compare);

    // File indexes: the entry a line shows (-1 when its last cell is no index), its path (empty
    // when none), the first line that shows an entry or a path (-1 when none).
    int fileIndexOf(int line) const;
    QString fileNameOf(int line) const;
    int lineOfEntry(int entry) const;
    int lineOfFile(const QString& path) const;
    // Removes a line and its entry, and renumbers the lines of the later entries at once, so
    // that no line names another file.
    void removeLineAndEntry(int line);
    // Removes an entry with its line, if it has one, renumbering as removeLineAndEntry does.
    void removeEntry(int entry);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The set of columns was replaced.
    void columnsRebuilt();
    // Width or alignment of one column changed.
    void columnLookChanged(int index);
    // Entries were appended, or one without a line was removed: the number of entries changed
    // where no line did.
    void entriesChanged();

private:
    // The lines of entries after entry name one less.
    void renumberAfter(int entry);

    // How the last cell is kept: a file index in decimal is kept as its number only.
    enum class IndexCell : uint8_t { None, Number, Text };
    struct Line {
        LineCells cells; // with IndexCell::Text the last cell too
        int fileIndex = -1;
        int imageIndex = 0;
        IndexCell indexCell = IndexCell::None;
        sys::FileId file;
    };
    static Line makeLine(const QStringList& cells, int imageIndex);
    QStringList cellTexts(int line) const;
    // Keeps the count of lines per file, once there is one, as a line of the file comes or goes.
    void countFile(const sys::FileId& file, int change);

    QStringList entries_;
    QList<Column> columns_;
    QList<Line> lines_;
    // The lines of each known file, made at the first question (lineCountOfFile): a plain load
    // makes none.
    mutable QHash<sys::FileId, int> linesPerFile_;
    mutable bool filesCounted_ = false;
    // Lines the views know of; the rest are held.
    int shown_ = 0;
    bool holding_ = false;
    QList<QIcon> pictures_;
};
