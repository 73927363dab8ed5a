/*
 * Builds, checks and converts the column table, one line of kind, width, alignment and visibility
 * cells per field kind. DefaultColumnTable gives the design table, CheckColumnTable repairs or
 * replaces a stored one, and ListColumns turns its visible lines into list columns. A width equal
 * to the scaled default is stored as the design width, and ShownColumnWidth and StoredColumnWidth
 * convert between the two.
 */
#include "list/ColumnTable.h"

#include "list/DisplayText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kLines = kFieldCount;

// Kinds are 1-based and the widths array is indexed at kind - 1, so callers pass only known kinds.
int designWidth(int kind) {
    return TagFieldWidths[size_t(kind - 1)];
}

bool knownKind(int kind) {
    return kind >= 1 && kind <= kFieldCount;
}

} // namespace

ColumnTableLines DefaultColumnTable() {
    ColumnTableLines lines;
    for (int r = 0; r < kLines; ++r) {
        const int kind = r + 1;
        // Only the Size field starts right aligned ("2"); every line starts visible.
        lines.append(
            {QString::number(kind), QString::number(TagFieldWidths[size_t(r)]),
             fieldOfKind(kind) == TagField::Size ? QStringLiteral("2") : QStringLiteral("0"),
             QStringLiteral("1")});
    }
    return lines;
}

ColumnTableLines CheckColumnTable(ColumnTableLines lines) {
    // A wrong line count, a short line or a cell that is not a number discards the whole table.
    if (lines.size() != kLines)
        return DefaultColumnTable();
    for (int r = 0; r < kLines; ++r) {
        QStringList& line = lines[r];
        if (line.size() < 4)
            return DefaultColumnTable();
        bool ok = false;
        const int kind = line[ccKind].toInt(&ok);
        if (!ok || kind < 1 || kind > kFieldCount)
            return DefaultColumnTable();
        const int width = line[ccWidth].toInt(&ok);
        if (!ok)
            return DefaultColumnTable();
        // An out-of-range value resets only its cell: width 5 in row 0 becomes TagFieldWidths[0].
        if (width < 10 || width > 1500)
            line[ccWidth] = QString::number(TagFieldWidths[size_t(r)]);
        const int align = line[ccAlign].toInt(&ok);
        if (!ok)
            return DefaultColumnTable();
        if (align < 0 || align > 2)
            line[ccAlign] = QStringLiteral("0");
        const int visible = line[ccVisible].toInt(&ok);
        if (!ok)
            return DefaultColumnTable();
        if (visible < 0 || visible > 1)
            line[ccVisible] = QStringLiteral("1");
    }
    return lines;
}

ColumnWidths MeasuredColumnWidths(double scale,
                                  const std::function<int(const QString& text)>& cellWidth) {
    ColumnWidths widths{};
    for (int kind = 1; kind <= kFieldCount; ++kind)
        widths[size_t(kind - 1)] =
            std::max(designWidth(kind), int(std::lround(designWidth(kind) * scale)));
    // Texts have no widest value and numbers of a few digits fit their grown share; a size's
    // digits are wider than an average character.
    int& size = widths[size_t(TagField::Size) - 1];
    // The size column is at least as wide as the largest 32-bit size formatted.
    size = std::max(size, cellWidth(FormatFileSize(std::numeric_limits<int32_t>::max())));
    return widths;
}

int ShownColumnWidth(int kind, const QString& cell, const ColumnWidths& defaults) {
    bool ok = false;
    const int width = cell.toInt(&ok);
    if (!knownKind(kind))
        return width;
    // Design width 120 at scale 1.5 shows as the default 180; an unreadable cell also shows the
    // default. For an unknown kind the parsed number is returned, 0 when unreadable.
    return !ok || width == designWidth(kind) ? defaults[size_t(kind - 1)] : width;
}

QString StoredColumnWidth(int kind, int width, const ColumnWidths& defaults) {
    // The reverse mapping: a width equal to the default is stored as the design width.
    return QString::number(
        knownKind(kind) && width == defaults[size_t(kind - 1)] ? designWidth(kind) : width);
}

QList<FileListModel::Column> ListColumns(const ColumnTableLines& lines,
                                         const ColumnWidths& defaults) {
    QList<FileListModel::Column> columns;
    for (const QStringList& line : lines) {
        if (line.value(ccVisible) != QLatin1String("1"))
            continue;
        bool ok = false;
        const int kind = line.value(ccKind).toInt(&ok);
        // A line without a kind would give a column that no cell fills.
        if (!ok || kind < 1 || kind > kFieldCount)
            continue;
        columns.append({captionOf(fieldOfKind(kind)),
                        ShownColumnWidth(kind, line.value(ccWidth), defaults),
                        ColumnAlignment(line.value(ccAlign)), false});
    }
    // One more column follows the visible ones, with no caption, width 0 and its last member true.
    columns.append({QString(), 0, Qt::AlignLeft, true});
    return columns;
}

Qt::Alignment ColumnAlignment(const QString& cell) {
    // Any other cell, empty included, aligns left.
    if (cell == QLatin1String("1"))
        return Qt::AlignHCenter;
    if (cell == QLatin1String("2"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}
