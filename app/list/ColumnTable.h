#pragma once

#include "list/FileListModel.h"

#include <QList>
#include <QStringList>

// The column table "Config.cfg": one line per field, in the order the list shows its columns,
// each line of four cells (more are kept as they are).
enum ColumnCell : unsigned { ccKind = 0, ccWidth = 1, ccAlign = 2, ccVisible = 3 };

using ColumnTableLines = QList<QStringList>;

// Every field once in kind order, at its default width, left aligned but the size (right),
// all visible.
ColumnTableLines DefaultColumnTable();

// The table as it is to be kept. A damaged table (not 14 lines, fewer than four cells a line,
// a kind outside 1 to 14, a cell that reads as no number) gives the default table; otherwise a
// width outside 10 to 1500 takes the default width of its line's position, an alignment outside
// 0 to 2 becomes 0 and a visibility other than 0 and 1 becomes 1.
ColumnTableLines CheckColumnTable(ColumnTableLines lines);

// The list's columns for a checked table: one per visible line with a kind, in table order, at
// the line's width (the kind's default when the cell reads as no number), then the hidden
// column of the file index.
QList<FileListModel::Column> ListColumns(const ColumnTableLines& lines);
// The alignment a line's ccAlign cell stands for: "1" centred, "2" right, anything else left.
Qt::Alignment ColumnAlignment(const QString& cell);
