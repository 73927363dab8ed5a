#pragma once

#include "list/ColumnTable.h"

#include <memory>

class DnArray;

// The column table "Config.cfg" beside the program (a DnArray with its own scramble key): read
// at start-up, checked and repaired, edited in place by the settings dialog's column editor,
// read back by its Cancel and written when the program ends.
class ColumnStore {
public:
    ColumnStore();
    ~ColumnStore();
    ColumnStore(const ColumnStore&) = delete;
    ColumnStore& operator=(const ColumnStore&) = delete;

    // Reads the file; a missing or unreadable one leaves the table empty, which check() then
    // rebuilds.
    void load(const QString& file);
    // The table's lines, and their replacement.
    ColumnTableLines lines() const;
    void setLines(const ColumnTableLines& lines);
    // Checks the table, repairs or rebuilds it, and writes it; throws DnArrayIoError when the
    // file cannot be written.
    void check();
    // Writes the table; throws DnArrayIoError when it cannot.
    void save();

    // The table itself, whose cells the column editor changes in place.
    DnArray& table() const { return *table_; }

private:
    std::unique_ptr<DnArray> table_;
};
