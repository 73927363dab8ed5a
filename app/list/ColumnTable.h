#pragma once

#include "list/FieldTable.h"
#include "list/FileListModel.h"

#include <QList>
#include <QStringList>

#include <array>
#include <functional>

// The column table "Config.cfg": one line per field, in the order the list shows its columns,
// each line of four cells (more are kept as they are).
enum ColumnCell : unsigned { ccKind = 0, ccWidth = 1, ccAlign = 2, ccVisible = 3 };

using ColumnTableLines = QList<QStringList>;

// A width for each kind, by kind - 1, in pixels.
using ColumnWidths = std::array<int, kFieldCount>;

// Every field once in kind order, at the design's width (TagFieldWidths), left aligned but the
// size (right), all visible.
ColumnTableLines DefaultColumnTable();

// The default widths in the list's font: the design's widths, made for a small font, grown by
// `scale` (the list's font against the design's), and the size's to the widest size the design
// lists (a 32-bit size) as cellWidth says a cell needs to show it whole. None is narrower than
// the design's.
ColumnWidths MeasuredColumnWidths(double scale,
                                  const std::function<int(const QString& text)>& cellWidth);

// The table keeps "the default" as the design's width of the line's kind, whatever the font:
// a cell holding it (the table the program built, or a width the user never changed) shows at
// the default width of the list's font, and so does a cell that reads as no number. Any other
// width is one the user set and shows as it is.
int ShownColumnWidth(int kind, const QString& cell, const ColumnWidths& defaults);
// The cell that keeps a column's width: the design's width while the column is as wide as its
// default, otherwise the width itself.
QString StoredColumnWidth(int kind, int width, const ColumnWidths& defaults);

// The table as it is to be kept. A damaged table (not 14 lines, fewer than four cells a line,
// a kind outside 1 to 14, a cell that reads as no number) gives the default table; otherwise a
// width outside 10 to 1500 takes the default width of its line's position, an alignment outside
// 0 to 2 becomes 0 and a visibility other than 0 and 1 becomes 1.
ColumnTableLines CheckColumnTable(ColumnTableLines lines);

// The list's columns for a checked table: one per visible line with a kind, in table order, at
// the line's shown width, then the hidden column of the file index.
QList<FileListModel::Column> ListColumns(const ColumnTableLines& lines,
                                         const ColumnWidths& defaults);
// The alignment a line's ccAlign cell stands for: "1" centred, "2" right, anything else left.
Qt::Alignment ColumnAlignment(const QString& cell);
