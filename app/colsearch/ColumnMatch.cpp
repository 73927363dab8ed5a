/*
 * Matches list cells for the column search: a prefix test that folds only ASCII letters, and a
 * numeric comparison of display texts in which unreadable texts and zero cells never match.
 */
#include "colsearch/ColumnMatch.h"

#include "list/DisplayText.h"

namespace {

char16_t foldAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

} // namespace

bool TextMatches(const QString& cell, const QString& text) {
    // Example: the cell "Ab" against the text "abc" fails here before any letter is compared.
    if (cell.size() < text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (foldAscii(cell[i].unicode()) != foldAscii(text[i].unicode()))
            return false;
    return true;
}

std::optional<qint64> DisplayNumberOf(const QString& text) {
    try {
        return ParseDisplayNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool CompareNum(const QString& value, const QString& cell, int op) {
    if (value.isEmpty())
        return true;
    const std::optional<qint64> a = DisplayNumberOf(value);
    const std::optional<qint64> b = DisplayNumberOf(cell);
    if (!a || !b || *b == 0)
        return false;
    switch (op) {
    case opGreater:
        // The cell is the left operand: with ">" and the value 100, the cell 250 matches.
        return *b > *a;
    case opLess:
        return *b < *a;
    case opEqual:
        return *b == *a;
    default:
        return false;
    }
}

QString FormatSizeValue(qint64 value) {
    return value == 0 ? QString() : FormatFileSize(value);
}
