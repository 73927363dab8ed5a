#include "list/ListComparer.h"

#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "list/FileListModel.h"

#include "Cp1250.h"

#include <algorithm>

namespace {

QByteArray cp1250Bytes(const QString& text) {
    const std::string bytes = cp1250::encode(text.toStdU16String());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

ListComparer::ListComparer(const FileListModel& model, int sortColumn) {
    const int lines = model.lineCount();
    const int sizeColumn = model.columnOf(captionOf(TagField::Size));
    const int trackColumn = model.columnOf(captionOf(TagField::Track));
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
        texts_[size_t(line)] = folded(cp1250Bytes(
            sortColumn == 0 ? caption : model.cellText(line, sortColumn) + gap + caption));
    }
}

int ListComparer::compare(int line1, int line2) const {
    switch (mode_) {
    case Mode::Text:
        return compareFolded(texts_[size_t(line1)], texts_[size_t(line2)]);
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
    return compareFolded(folded(text1), folded(text2));
}

QByteArray ListComparer::folded(QByteArray text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return text;
}

int ListComparer::compareFolded(const QByteArray& text1, const QByteArray& text2) {
    const qsizetype common = std::min(text1.size(), text2.size());
    const auto* a = reinterpret_cast<const unsigned char*>(text1.constData());
    const auto* b = reinterpret_cast<const unsigned char*>(text2.constData());
    const auto [at, other] = std::mismatch(a, a + common, b);
    if (at != a + common)
        return int(*at) - int(*other);
    return text1.size() < text2.size() ? -1 : (text1.size() > text2.size() ? 1 : 0);
}
