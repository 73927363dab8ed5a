/*
 * Presents a DnArray as module rows of seven text cells, addressed by row number and Column. Every
 * read and write goes through cell and setCell, which ignore negative rows, and every stored text
 * passes through cellText first. install reconciles one module file's rows with the operations it
 * offers now: it drops rows that are no longer offered, then updates or adds one row per
 * operation, matching names through sameName.
 */
#include "modulehost/ModuleTable.h"

#include "dnarray/DnArray.h"

#include <algorithm>

int ModuleTable::rowCount() const {
    return int(table_.Lines());
}

QString ModuleTable::cell(int row, Column column) const {
    if (row < 0)
        return QString();
    return table_.GetCell(column, quint32(row));
}

void ModuleTable::setCell(int row, Column column, const QString& text) {
    if (row < 0)
        return;
    // install adds a row by writing here at row rowCount().
    table_.SetCell(column, quint32(row), cellText(text));
}

void ModuleTable::setEnabled(int row, bool enabled) {
    if (row >= 0 && row < rowCount())
        setCell(row, Enabled, enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

int ModuleTable::iconIndex(int row) const {
    bool ok = false;
    const int index = cell(row, Index).toInt(&ok);
    // An empty or non-numeric cell fails toInt, and a negative number is refused as well: both
    // give -1.
    return ok && index >= 0 ? index : -1;
}

int ModuleTable::findRow(const QString& path, const QString& procName) const {
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, Path) == path && sameName(cell(row, ProcName), procName))
            return row;
    return -1;
}

QStringList ModuleTable::install(const QString& path, const QList<Operation>& operations,
                                 const std::function<bool(int row)>& staysLast) {
    // Rows of operations the module no longer offers go; the next row takes a removed row's
    // number, so every row is looked at once.
    for (int row = 0; row < rowCount();) {
        // Rows of other module files always count as offered, so only rows of this path can go.
        const bool offered =
            cell(row, Path) != path ||
            std::any_of(operations.begin(), operations.end(), [&](const Operation& operation) {
                return sameName(cell(row, ProcName), cellText(operation.procName));
            });
        if (offered)
            ++row;
        else
            removeRow(row);
    }
    // insertAt moves forward after each insertion, so several new rows keep their operations'
    // order: with the first named row at 3, new rows land at 3, then 4.
    int insertAt = -1;
    if (staysLast) {
        for (int row = 0; row < rowCount() && insertAt < 0; ++row)
            if (staysLast(row))
                insertAt = row;
    }
    QStringList added;
    for (int n = 0; n < operations.size(); ++n) {
        const Operation& operation = operations[n];
        // The lookup runs after the removals, so an existing row keeps its place and its Enabled
        // flag. For rows Alpha and Beta with operations Beta and Gamma, Alpha goes, Beta stays in
        // place with Index 0, and Gamma is appended with Index 1.
        int row = findRow(path, cellText(operation.procName));
        if (row < 0) {
            row = rowCount();
            setCell(row, Enabled, QStringLiteral("1"));
            setCell(row, Path, path);
            if (insertAt >= 0) {
                table_.MoveLine(quint32(row), quint32(insertAt));
                row = insertAt++;
            }
            added.append(cellText(operation.procName));
        }
        // The export is looked up by this name, with its case: a module that changed the case
        // of a name keeps its row and its operation still runs.
        setCell(row, ProcName, operation.procName);
        setCell(row, ProcTitle, operation.procTitle);
        setCell(row, Description, operation.description);
        setCell(row, Version, operation.version);
        // Index is the position in operations, not in the table, so it stays right even for rows
        // that were moved.
        setCell(row, Index, QString::number(n));
    }
    return added;
}

void ModuleTable::removeRowsOf(const QString& path) {
    for (int row = 0; row < rowCount();) {
        if (cell(row, Path) == path)
            removeRow(row);
        else
            ++row;
    }
}

void ModuleTable::removeRow(int row) {
    if (row >= 0 && row < rowCount())
        table_.RemoveLine(quint32(row));
}

QString ModuleTable::cellText(const QString& text) {
    QString cell = text;
    cell.replace(QChar(0x1E), QLatin1Char(' '));
    cell.replace(QChar(0), QLatin1Char(' '));
    return cell;
}

bool ModuleTable::sameName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Only ASCII a to z are folded, so "alpha" matches "ALPHA" but "ä" does not match "Ä".
        if (x >= u'a' && x <= u'z')
            x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z')
            y -= u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}
