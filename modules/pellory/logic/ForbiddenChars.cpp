/*
 * Every function here rests on isForbiddenChar: ReplaceForbiddenChars rewrites each forbidden
 * character, and isSafeReplacement rejects a replacement that holds one.
 */
#include "ForbiddenChars.h"

#include <algorithm>

namespace pellory {

bool isForbiddenChar(QChar c) {
    return c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c);
}

QString ReplaceForbiddenChars(const QString& Text, const QString& Replacement) {
    QString result;
    // The reserve fits the case where each character maps to one; a longer Replacement only makes
    // the string grow past it.
    result.reserve(Text.size());
    for (const QChar c : Text) {
        if (isForbiddenChar(c))
            result += Replacement;
        else
            result += c;
    }
    return result;
}

bool isSafeReplacement(const QString& replacement) {
    return std::none_of(replacement.begin(), replacement.end(), isForbiddenChar);
}

} // namespace pellory
