#include "list/ListComparer.h"

#include "mainwindow/ExternDef.h"
#include "mainwindow/FileListModel.h"

#include "Cp1250.h"

namespace {

QByteArray cp1250Bytes(const QString& text) {
    const std::string bytes = cp1250::encode(text.toStdU16String());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

int firstColumnCaptioned(const FileListModel& model, const QString& caption) {
    for (int column = 0; column < model.columnTotal(); ++column) {
        if (model.column(column).caption == caption)
            return column;
    }
    return -1;
}

} // namespace

ListComparer::ListComparer(const FileListModel& model, int sortColumn) {
    const int lines = model.lineCount();
    const int sizeColumn = firstColumnCaptioned(model, TagFieldCaptions[kSizeKind - 1]);
    const int trackColumn = firstColumnCaptioned(model, TagFieldCaptions[12 - 1]);
    if (sortColumn == sizeColumn || sortColumn == trackColumn) {
        mode_ = Mode::Numeric;
        numbers_.resize(size_t(lines));
        for (int line = 0; line < lines; ++line) {
            try {
                numbers_[size_t(line)] = ParseDisplayNumber(model.cellText(line, sortColumn));
            } catch (const EConvertError&) {
                // stays empty: equal to every other line
            }
        }
        return;
    }
    if (sortColumn < 0 || sortColumn > 13)
        return; // Mode::Equal
    mode_ = Mode::Text;
    texts_.resize(size_t(lines));
    const QString gap(14, QLatin1Char(' '));
    for (int line = 0; line < lines; ++line) {
        const QString caption = model.cellText(line, 0);
        texts_[size_t(line)] = cp1250Bytes(
            sortColumn == 0 ? caption : model.cellText(line, sortColumn) + gap + caption);
    }
}

int ListComparer::compare(int line1, int line2) const {
    switch (mode_) {
    case Mode::Text:
        return CompareText(texts_[size_t(line1)], texts_[size_t(line2)]);
    case Mode::Numeric: {
        const auto& a = numbers_[size_t(line1)];
        const auto& b = numbers_[size_t(line2)];
        if (!a || !b)
            return 0;
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    case Mode::Equal:
        break;
    }
    return 0;
}

int ListComparer::CompareText(const QByteArray& text1, const QByteArray& text2) {
    auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? int(byte) - 32 : int(byte);
    };
    const qsizetype common = std::min(text1.size(), text2.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = fold(text1[i]) - fold(text2[i]);
        if (difference != 0)
            return difference;
    }
    return text1.size() < text2.size() ? -1 : (text1.size() > text2.size() ? 1 : 0);
}
