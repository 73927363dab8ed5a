#include "list/ColumnTable.h"

#include "list/FieldTable.h"

namespace {

constexpr int kLines = kFieldCount;

} // namespace

ColumnTableLines DefaultColumnTable() {
    ColumnTableLines lines;
    for (int r = 0; r < kLines; ++r) {
        const int kind = r + 1;
        lines.append(
            {QString::number(kind), QString::number(TagFieldWidths[size_t(r)]),
             fieldOfKind(kind) == TagField::Size ? QStringLiteral("2") : QStringLiteral("0"),
             QStringLiteral("1")});
    }
    return lines;
}

ColumnTableLines CheckColumnTable(ColumnTableLines lines) {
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

QList<FileListModel::Column> ListColumns(const ColumnTableLines& lines) {
    QList<FileListModel::Column> columns;
    for (const QStringList& line : lines) {
        if (line.value(ccVisible) != QLatin1String("1"))
            continue;
        bool ok = false;
        const int kind = line.value(ccKind).toInt(&ok);
        // A line without a kind would give a column that no cell fills.
        if (!ok || kind < 1 || kind > kFieldCount)
            continue;
        int width = line.value(ccWidth).toInt(&ok);
        if (!ok)
            width = TagFieldWidths[size_t(kind - 1)];
        columns.append(
            {captionOf(fieldOfKind(kind)), width, ColumnAlignment(line.value(ccAlign)), false});
    }
    columns.append({QString(), 0, Qt::AlignLeft, true});
    return columns;
}

Qt::Alignment ColumnAlignment(const QString& cell) {
    if (cell == QLatin1String("1"))
        return Qt::AlignHCenter;
    if (cell == QLatin1String("2"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}
