#pragma once

#include <QString>

#include <optional>

// How the column search matches a cell: pure functions over the texts the list shows.

// The cell begins with the text, the letters a to z matching A to Z and nothing else folded
// (accented letters must be equal). An empty text matches every cell.
bool TextMatches(const QString& cell, const QString& text);

// The number a size or year text shows (thousands groups allowed), or nothing when the text is
// one that cannot be read as a number (one point or comma, blanks only).
std::optional<qint64> DisplayNumberOf(const QString& text);

// The comparison operators of the value box, by their item index: ">", "<", "=".
enum CompareOp { opGreater = 0, opLess = 1, opEqual = 2 };

// The cell against the value: an empty value matches every cell; a value or cell that cannot
// be read, and a cell that reads as 0 (empty, 0, not a number), never match.
bool CompareNum(const QString& value, const QString& cell, int op);

// The value box's own form of a number: groups of three digits with a no-break space between,
// as the list shows sizes; 0 gives the empty text.
QString FormatSizeValue(qint64 value);
