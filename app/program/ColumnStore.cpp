/*
 * Keeps the column table in one DnArray, set up once in the constructor with its name, silent
 * error messages and its own key. load points the table at a file and reads it, turning a read
 * failure into a warning. lines and setLines copy the cells out to, and back from, a list of lines
 * of cell texts. check runs CheckColumnTable over such a copy and then writes the file.
 */
#include "program/ColumnStore.h"

#include "CaughtException.h"
#include "dnarray/DnArray.h"

namespace {

// Each table carries its own scramble key; a file reads back only with the key it was written
// with.
const QString kColumnTableKey = QStringLiteral("mV4r!k0Lum");

} // namespace

ColumnStore::ColumnStore() : table_(std::make_unique<DnArray>()) {
    table_->setObjectName(QStringLiteral("pole"));
    table_->setErrorMessages(false);
    table_->setUserCode(kColumnTableKey);
}

ColumnStore::~ColumnStore() = default;

void ColumnStore::load(const QString& file) {
    table_->setFileName(file);
    try {
        table_->LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }
}

ColumnTableLines ColumnStore::lines() const {
    ColumnTableLines lines;
    for (quint32 line = 0; line < table_->Lines(); ++line) {
        QStringList cells;
        for (quint32 column = 0; column < table_->Columns(); ++column)
            cells.append(table_->GetCell(column, line));
        lines.append(cells);
    }
    return lines;
}

void ColumnStore::setLines(const ColumnTableLines& lines) {
    table_->ClearTable();
    for (int line = 0; line < lines.size(); ++line)
        for (int column = 0; column < lines[line].size(); ++column)
            table_->SetCell(column, line, lines[line][column]);
}

void ColumnStore::check() {
    const ColumnTableLines read = lines();
    const ColumnTableLines checked = CheckColumnTable(read);
    // Cells are rewritten only when the check changed something, but SaveTable runs either way, so
    // an unchanged table is still written and a write failure still throws.
    if (checked != read)
        setLines(checked);
    table_->SaveTable();
}

void ColumnStore::save() {
    table_->SaveTable();
}
