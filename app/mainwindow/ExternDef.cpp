/*
 * Shared helpers for column captions, shortened paths and the numbers in size cells;
 * FormatFileSize writes what ParseDisplayNumber reads back.
 */
#include "mainwindow/ExternDef.h"

#include <limits>

int TagFieldIndex(const QString& caption) {
    for (size_t i = 0; i < TagFieldCaptions.size(); ++i) {
        // The first equal caption wins, and adding 1 makes kinds count from 1, so the last caption
        // gives 14.
        if (TagFieldCaptions[i] == caption)
            return int(i) + 1;
    }
    return -1;
}

QString ShortenPath(int maxLen, const QString& path) {
    const qsizetype length = path.size();
    if (length <= maxLen)
        return path;
    // Indexes from 0 here; the tail window is the last maxLen - 2 characters.
    const qsizetype windowStart = std::max<qsizetype>(0, length - maxLen + 2);
    const qsizetype slash = path.indexOf(QLatin1Char('/'), windowStart);
    // Example: a 20-character path with maxLen 10 is searched for a slash from index 12; without
    // one the tail starts at 11, giving 3 + 2 + 9 = 14 characters.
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
    // A separator skips the conversion, so ok stays false and the throw follows; an empty or
    // overflowing digit string fails the conversion the same way.
    const qint64 value = work.contains(QLatin1Char(',')) ? 0 : work.toLongLong(&ok);
    if (!ok)
        throw EConvertError("'" + work.toStdString() + "' nie je platné celé číslo");
    return value;
}

QString FormatFileSize(qint64 bytes) {
    const QString digits = QString::number(bytes < 0 ? 0 : bytes);
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // For 1234567 (n = 7) a space goes before indexes 1 and 4, giving 1 234 567.
        if (i > 0 && (n - i) % 3 == 0)
            result += QChar(0x00A0);
        result += digits[i];
    }
    return result;
}
