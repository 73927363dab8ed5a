/*
 * Builds every line's sort key once, then compares lines by index while the model sorts. In text
 * mode the keys of all lines sit end to end in one folded byte buffer, and keyEnds_ marks where
 * each one stops. In numeric mode each line holds an optional parsed number.
 */
#include "list/ListComparer.h"

#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "list/FileListModel.h"

#include <algorithm>
#include <cstring>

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
    // Any other column outside 0 to 13 keeps Mode::Equal, so the sort sees every pair as equal.
    if (sortColumn < 0 || sortColumn > 13)
        return; // Mode::Equal
    mode_ = Mode::Text;
    keyEnds_.resize(size_t(lines));
    // Room for a usual key (a cell, the gap and a title), so that the buffer seldom grows.
    keys_.reserve(size_t(lines) * 64);
    const std::string gap(14, ' ');
    for (int line = 0; line < lines; ++line) {
        // The key is the sort cell, 14 spaces, then cell 0: a cell "abc" with caption "x" becomes
        // "ABC", 14 spaces, "X". Column 0 sorts by its own cell alone.
        if (sortColumn != 0) {
            model.appendCellBytes(line, sortColumn, keys_);
            keys_ += gap;
        }
        model.appendCellBytes(line, 0, keys_);
        keyEnds_[size_t(line)] = keys_.size();
    }
    // One pass folds all the keys together, so compare() never folds.
    fold(keys_.data(), keys_.size());
}

std::string_view ListComparer::key(int line) const {
    const size_t from = line == 0 ? 0 : keyEnds_[size_t(line) - 1];
    return std::string_view(keys_).substr(from, keyEnds_[size_t(line)] - from);
}

int ListComparer::compare(int line1, int line2) const {
    switch (mode_) {
    case Mode::Text:
        return compareFolded(key(line1), key(line2));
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
    std::string a = text1.toStdString();
    std::string b = text2.toStdString();
    fold(a.data(), a.size());
    fold(b.data(), b.size());
    return compareFolded(a, b);
}

void ListComparer::fold(char* text, size_t length) {
    for (char* c = text; c != text + length; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 32);
    }
}

int ListComparer::compareFolded(std::string_view text1, std::string_view text2) {
    const size_t common = std::min(text1.size(), text2.size());
    // memcmp tells whether the shared part differs, and mismatch finds the first differing byte,
    // whose unsigned difference is returned: "AB" against "AC" gives 'B' - 'C' = -1.
    const int order = std::memcmp(text1.data(), text2.data(), common);
    if (order != 0) {
        const auto [at, other] =
            std::mismatch(text1.begin(), text1.begin() + common, text2.begin());
        return int(static_cast<unsigned char>(*at)) - int(static_cast<unsigned char>(*other));
    }
    // Equal shared parts order by length, so "AB" comes before "ABC".
    return text1.size() < text2.size() ? -1 : (text1.size() > text2.size() ? 1 : 0);
}
