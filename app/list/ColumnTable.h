#pragma once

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
