/*
 * Fills name patterns from tag fields through a lazy callback, checks that a pattern keeps a file
 * in its folder, and turns track numbers into text and back.
 */
#include "NamePattern.h"

#include "ForbiddenChars.h"

#include <stdexcept>

namespace pellory {

QString fillPattern(const QString& pattern, const PatternField& field, const QString& replacement) {
    QString name;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size()) {
            // A character that is not a digit gives a code outside 1 to 7. For example, in "%x"
            // the code is 'x' minus '0' = 72, so the "%" is copied here and "x" is copied on the
            // next pass.
            const int code = pattern.at(i + 1).unicode() - u'0';
            if (code >= pcTitle && code <= pcTrack) {
                name += ReplaceForbiddenChars(field(code), replacement);
                ++i;
                continue;
            }
        }
        name += c;
    }
    return name;
}

bool isUsablePattern(const QString& pattern) {
    if (pattern.isEmpty())
        return false;
    for (const QChar c : pattern)
        if (c == u'/' || c.unicode() < 0x20)
            return false;
    return true;
}

QString formatTrack(int number) {
    // The number is widened to qint64 first, so that negating INT_MIN does not overflow an int.
    const qint64 magnitude = number < 0 ? -qint64(number) : qint64(number);
    return (number < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(magnitude, 2, 10, QLatin1Char('0'));
}

int parseTrack(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return number;
}

} // namespace pellory
