#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

// DnArray: a two-dimensional table of texts kept in memory and stored in one file whose body is
// scrambled with a key text (UserCode). The main window owns two: the column table
// ("Config.cfg", 10-character key) and the module table ("Moduls.dat", 6-character key).
//
// API (Column and Line are unsigned 32-bit, counted from 0):
//   FileName() / setFileName(path)      path of the table file (native, "/" separated)
//   Lines() / setLines(n)               0..99998; above: "DnArray" range box, nothing changes
//   Columns() / setColumns(n)           as Lines
//   ErrorMessages() / setErrorMessages  show the LoadTable/SaveTable boxes (off by default)
//   UserCode() / setUserCode(key)       scramble key of the file body; set before Load/Save
//   GetCell(col, line)                  the cell's text; "" outside the table (Cells: the same)
//   SetCell(col, line, text)            stores, growing Columns and/or Lines as needed
//   MoveLine(from, to)                  takes line `from` out and inserts it at `to`
//   RemoveLine(line)                    removing the only line leaves a 0 x 0 table
//   ClearTable()                        0 x 0
//   SaveTable()                         writes FileName (temporary file + rename)
//   LoadTable()                         reads FileName; the table stays as it was on refusal
// SaveTable and LoadTable throw DnArrayIoError when the file exists but cannot be opened or
// read, or cannot be created, written or put in place; no box is shown for that.
//
// File: "VRKDA", Columns and Lines as five ASCII digits each, 0x1E, then every cell line by
// line, column by column, as its UTF-8 bytes followed by 0x1E, each body byte XORed with the
// UTF-8 bytes of UserCode in turn (the key position runs on across the whole body).

// An input/output failure of SaveTable or LoadTable.
class DnArrayIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DnArray : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(quint32 Lines READ Lines WRITE setLines)
    Q_PROPERTY(quint32 Columns READ Columns WRITE setColumns)
    Q_PROPERTY(bool ErrorMessages READ ErrorMessages WRITE setErrorMessages)
    Q_PROPERTY(QString UserCode READ UserCode WRITE setUserCode)

public:
    // The largest Columns or Lines a caller may set; the file has room for 99999.
    static constexpr std::uint32_t MaxCount = 99998;
    // LoadTable refuses a file whose counts ask for more cells than this (a damaged header).
    static constexpr std::uint64_t MaxLoadedCells = 1'000'000;

    explicit DnArray(QObject* owner = nullptr);

    QString FileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    std::uint32_t Lines() const { return lines_; }
    void setLines(std::uint32_t lines);
    std::uint32_t Columns() const { return columns_; }
    void setColumns(std::uint32_t columns);
    bool ErrorMessages() const { return errorMessages_; }
    void setErrorMessages(bool on) { errorMessages_ = on; }
    QString UserCode() const { return userCode_; }
    void setUserCode(const QString& key) { userCode_ = key; }

    QString GetCell(std::uint32_t column, std::uint32_t line) const;
    QString Cells(std::uint32_t column, std::uint32_t line) const { return GetCell(column, line); }
    void SetCell(std::uint32_t column, std::uint32_t line, const QString& value);
    void MoveLine(std::uint32_t fromLine, std::uint32_t toLine);
    void RemoveLine(std::uint32_t line);
    void ClearTable();
    void SaveTable();
    void LoadTable();

private:
    using Storage = std::vector<std::vector<QString>>; // [column][line]

    void setCount(std::uint32_t& count, std::uint32_t value, const char* name);
    void ResizeTable();
    void ShowError(int kind) const;
    void showRangeError(const char* what) const;

    QString fileName_;
    std::uint32_t lines_ = 0;
    std::uint32_t columns_ = 0;
    bool errorMessages_ = false;
    Storage cells_;
    QString userCode_;
};
