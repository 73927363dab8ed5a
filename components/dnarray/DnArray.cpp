#include "DnArray.h"

#include <MessageBox.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr char Signature[] = "VRKDA";
constexpr int HeaderSize = 16;
constexpr int BlockSize = 2048;
constexpr char CellEnd = 0x1E;

// The storage always holds exactly columns x lines cells; cells inside both sizes are kept.
void resizeStorage(std::vector<std::vector<QString>>& cells, std::uint32_t columns,
                   std::uint32_t lines) {
    cells.resize(columns);
    for (auto& column : cells)
        column.resize(lines);
}

// A count field is exactly five ASCII digits; anything else marks a damaged file.
bool parseCount(const char* field, std::uint32_t& count) {
    count = 0;
    for (int i = 0; i < 5; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        count = count * 10 + std::uint32_t(field[i] - '0');
    }
    return true;
}

// The key runs on across the whole body, one key byte per body byte; an empty key leaves the
// body plain.
class Scrambler {
public:
    explicit Scrambler(const QString& key) : key_(key.toUtf8()) {}
    char operator()(char byte) {
        if (key_.isEmpty())
            return byte;
        byte ^= key_[pos_];
        pos_ = (pos_ + 1) % key_.size();
        return byte;
    }

private:
    QByteArray key_;
    qsizetype pos_ = 0;
};

DnArrayIoError ioError(const QString& what, const QString& fileName, const QString& reason) {
    return DnArrayIoError(
        QStringLiteral("%1 \"%2\": %3").arg(what, fileName, reason).toStdString());
}

} // namespace

DnArray::DnArray(QObject* owner) : QObject(owner) {}

void DnArray::setLines(std::uint32_t lines) {
    setCount(lines_, lines, "LINES");
}

void DnArray::setColumns(std::uint32_t columns) {
    setCount(columns_, columns, "COLUMNS");
}

void DnArray::setCount(std::uint32_t& count, std::uint32_t value, const char* name) {
    if (value > MaxCount) {
        showRangeError(name);
        return;
    }
    count = value;
    ResizeTable();
}

QString DnArray::GetCell(std::uint32_t column, std::uint32_t line) const {
    if (column >= columns_ || line >= lines_)
        return {};
    return cells_[column][line];
}

void DnArray::SetCell(std::uint32_t column, std::uint32_t line, const QString& value) {
    // Both growths are checked before either happens: Column + 1 must not wrap to 0, and a
    // refused growth must leave the table as it was.
    if (column >= columns_ && column >= MaxCount) {
        showRangeError("COLUMNS");
        return;
    }
    if (line >= lines_ && line >= MaxCount) {
        showRangeError("LINES");
        return;
    }
    if (column >= columns_)
        setColumns(column + 1);
    if (line >= lines_)
        setLines(line + 1);
    cells_[column][line] = value;
}

void DnArray::MoveLine(std::uint32_t fromLine, std::uint32_t toLine) {
    if (fromLine >= lines_ || toLine >= lines_ || fromLine == toLine)
        return;
    for (auto& column : cells_) {
        const auto from = column.begin() + fromLine;
        const auto to = column.begin() + toLine;
        if (fromLine < toLine)
            std::rotate(from, from + 1, to + 1);
        else
            std::rotate(to, from, from + 1);
    }
}

void DnArray::RemoveLine(std::uint32_t line) {
    if (line >= lines_ || columns_ == 0)
        return;
    if (lines_ == 1) {
        ClearTable();
        return;
    }
    for (auto& column : cells_)
        column.erase(column.begin() + line);
    --lines_;
}

void DnArray::ClearTable() {
    columns_ = 0;
    lines_ = 0;
    cells_.clear();
}

void DnArray::SaveTable() {
    if (fileName_.isEmpty()) {
        ShowError(0);
        return;
    }
    // Written beside the old file and renamed over it, so a failed save leaves the old table.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ioError("Cannot create", fileName_, file.errorString());
    auto write = [&](const char* data, qint64 size) {
        if (file.write(data, size) != size)
            throw ioError("Cannot write", fileName_, file.errorString());
    };

    const QByteArray header = Signature + QByteArray::number(columns_).rightJustified(5, '0') +
                              QByteArray::number(lines_).rightJustified(5, '0') + CellEnd;
    write(header.constData(), header.size());

    Scrambler scramble(userCode_);
    char block[BlockSize];
    int used = 0;
    auto put = [&](char byte) {
        block[used++] = scramble(byte);
        if (used == BlockSize) {
            write(block, BlockSize);
            used = 0;
        }
    };
    for (std::uint32_t line = 0; line < lines_; ++line)
        for (std::uint32_t column = 0; column < columns_; ++column) {
            for (char byte : cells_[column][line].toUtf8())
                put(byte);
            put(CellEnd);
        }
    write(block, used);

    if (!file.commit())
        throw ioError("Cannot replace", fileName_, file.errorString());
}

void DnArray::LoadTable() {
    if (fileName_.isEmpty()) {
        ShowError(0);
        return;
    }
    const QFileInfo info(fileName_);
    if (!info.exists()) {
        ShowError(1);
        return;
    }
    // A folder or a device is no table file; reading a pipe could block for ever.
    if (!info.isFile())
        throw ioError("Cannot open", fileName_, QStringLiteral("not a regular file"));
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw ioError("Cannot open", fileName_, file.errorString());
    auto read = [&](char* data, qint64 size) {
        const qint64 got = file.read(data, size);
        if (got < 0)
            throw ioError("Cannot read", fileName_, file.errorString());
        return got;
    };

    char header[HeaderSize];
    std::uint32_t columns = 0;
    std::uint32_t lines = 0;
    if (read(header, HeaderSize) < HeaderSize || !std::equal(header, header + 5, Signature) ||
        !parseCount(header + 5, columns) || !parseCount(header + 10, lines) ||
        std::uint64_t(columns) * lines > MaxLoadedCells) {
        ShowError(2);
        return;
    }

    // Read into a copy, so that a read failure leaves the table as it was. Cells the body does
    // not reach keep their texts.
    Storage cells = cells_;
    resizeStorage(cells, columns, lines);
    Scrambler unscramble(userCode_);
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    QByteArray text;
    char block[BlockSize];
    while (line < lines && columns > 0) {
        const qint64 got = read(block, BlockSize);
        if (got == 0)
            break; // the cell being read and all after it keep what they held
        for (qint64 i = 0; i < got && line < lines; ++i) {
            const char byte = unscramble(block[i]);
            if (byte != CellEnd) {
                text.append(byte);
                continue;
            }
            cells[column][line] = QString::fromUtf8(text);
            text.clear();
            if (++column == columns) {
                column = 0;
                ++line;
            }
        }
    }
    columns_ = columns;
    lines_ = lines;
    cells_ = std::move(cells);
}

void DnArray::ResizeTable() {
    resizeStorage(cells_, columns_, lines_);
}

void DnArray::ShowError(int kind) const {
    if (!errorMessages_)
        return;
    QString text;
    switch (kind) {
    case 0:
        text = QStringLiteral("Nezadali ste hodnotu \"FileName\".");
        break;
    case 1:
        text = QStringLiteral("Súbor \"%1\" sa nenašiel.").arg(fileName_);
        break;
    case 2:
        text = QStringLiteral("Súbor \"%1\" neobsahuje správne údaje, alebo je poškodený.")
                   .arg(fileName_);
        break;
    default:
        return;
    }
    platform::messageBox(text, QStringLiteral("DnArray"), platform::MB_OK | platform::MB_ICONERROR);
}

void DnArray::showRangeError(const char* what) const {
    platform::messageBox(
        QStringLiteral("Hodnota %1 musí byť v rozsahu od 0 do 99998.").arg(QLatin1String(what)),
        QStringLiteral("DnArray"), platform::MB_OK | platform::MB_ICONERROR);
}
