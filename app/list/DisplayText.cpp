#include "list/DisplayText.h"

#include <iterator>
#include <limits>

QString ShortenPath(int maxLen, const QString& path) {
    const qsizetype length = path.size();
    if (length <= maxLen)
        return path;
    // Indexes from 0 here; the tail window is the last maxLen - 2 characters.
    const qsizetype windowStart = std::max<qsizetype>(0, length - maxLen + 2);
    const qsizetype slash = path.indexOf(QLatin1Char('/'), windowStart);
    const qsizetype tailStart = slash >= 0 ? slash : std::max<qsizetype>(0, length - maxLen + 1);
    return path.left(3) + QStringLiteral("..") + path.mid(tailStart);
}

qint64 ParseDisplayNumber(const QString& text) {
    if (text.isEmpty())
        return 0;
    QString work;
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            work += c;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (separatorSeen)
                return 0;
            separatorSeen = true;
            work += QLatin1Char(',');
        } else if (c == QLatin1Char(' ') || c == QChar(0x00A0)) {
            continue;
        } else {
            return 0;
        }
    }
    bool ok = false;
    const qint64 value = work.contains(QLatin1Char(',')) ? 0 : work.toLongLong(&ok);
    if (!ok)
        throw EConvertError("'" + work.toStdString() + "' nie je platné celé číslo");
    return value;
}

QString FormatFileSize(qint64 bytes) {
    // Written from the last digit backwards into a buffer: one allocation per cell, as a list
    // load formats a size for every file.
    quint64 value = bytes < 0 ? 0 : quint64(bytes);
    char16_t buffer[32];
    qsizetype at = std::size(buffer);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            buffer[--at] = u'\u00A0';
        buffer[--at] = char16_t(u'0' + value % 10);
        value /= 10;
        ++digits;
    } while (value != 0);
    return QString(reinterpret_cast<const QChar*>(buffer + at), std::size(buffer) - at);
}
