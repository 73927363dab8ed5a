#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DnArray;

// The module table "Moduls.dat" (the main window's `Moduls`): one row per operation of an
// installed module file, seven text cells. Rows keep the order in which they were added; the
// menus, the tool bar and the module manager name an operation by its row number.
class ModuleTable {
public:
    enum Column : quint32 {
        Enabled = 0,     // "1" offered in the menus and the tool bar, "0" not
        ProcName = 1,    // the name the module exports the operation under
        ProcTitle = 2,   // menu item, first hint line, "Nástroj"
        Description = 3, // item hint, second hint line, "Popis"
        Version = 4,     // "Verzia"
        Path = 5,        // the module file's full path, as it was first recorded
        Index = 6,       // GetProc's index minus 1, also the icon's index in the module file
        ColumnCount = 7,
    };

    // One operation as GetProc describes it.
    struct Operation {
        QString procName, procTitle, description, version;
    };

    explicit ModuleTable(DnArray& table) : table_(table) {}

    int rowCount() const;
    QString cell(int row, Column column) const;
    void setCell(int row, Column column, const QString& text);

    bool enabled(int row) const { return cell(row, Enabled) == QLatin1String("1"); }
    void setEnabled(int row, bool enabled);
    QString path(int row) const { return cell(row, Path); }
    // The icon index of column 6; -1 when the cell holds no number.
    int iconIndex(int row) const;

    // The first row of the module file (its path compared exactly) whose ProcName equals the
    // name ignoring the case of A to Z; -1 when none.
    int findRow(const QString& path, const QString& procName) const;
    // Brings the rows of one module file in line with the operations it offers now: rows of
    // operations it no longer offers go, the others take the new texts and indexes and keep
    // their flag and path text, new ones are appended enabled; with staysLast, they go before
    // the first row it names instead. Gives the ProcNames of the rows it added.
    QStringList install(const QString& path, const QList<Operation>& operations,
                        const std::function<bool(int row)>& staysLast = {});
    // Removes every row of the module file (path compared exactly).
    void removeRowsOf(const QString& path);
    void removeRow(int row);

    // A text as a cell can hold it: the table file separates cells with 0x1E and cannot store
    // a NUL, so both become a blank.
    static QString cellText(const QString& text);
    // ProcNames are compared as the module loader compared them: ignoring the case of A to Z.
    static bool sameName(const QString& a, const QString& b);

private:
    DnArray& table_;
};
