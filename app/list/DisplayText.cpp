/*
 * Shortens paths for display, writes sizes with no-break spaces between groups of three digits,
 * and reads such cells back as integers while skipping those spaces.
 */
#include "list/DisplayText.h"

#include <algorithm>
#include <iterator>
#include <limits>

QString ShortenPath(int maxLen, const QString& path) {
    if (path.size() <= maxLen)
        return path;
    const QString gap = QStringLiteral("...");
    const QChar slash = QLatin1Char('/');
    // The last name begins after this "/" (a final "/" belongs to the name).
    const qsizetype lastSlash = path.lastIndexOf(slash, path.size() - 2);
    // The first folder with its "/" ("/home"): it says where the path lies.
    const qsizetype headEnd = path.indexOf(slash, path.startsWith(slash) ? 1 : 0);
    if (headEnd > 0 && headEnd < lastSlash) {
        // The room left for the tail after the head, its slash and the gap. Example:
        // "/home/user/Hudba/Album/song.mp3" at maxLen 25 has headEnd 5 and room 16; the tail from
        // index 10 is 21 long and the tail from 16 is 15, so the result is
        // "/home/.../Album/song.mp3".
        const qsizetype room = maxLen - headEnd - 1 - gap.size();
        // Tails are tried from the longest, so the first that fits keeps the most names; from may
        // reach lastSlash, which leaves only the last name after the gap.
        for (qsizetype from = path.indexOf(slash, headEnd + 1); from >= 0 && from <= lastSlash;
             from = path.indexOf(slash, from + 1)) {
            if (path.size() - from <= room)
                return path.left(headEnd + 1) + gap + path.mid(from);
        }
    }
    const QString name = path.mid(lastSlash + 1);
    const QString before = lastSlash >= 0 ? gap + slash : QString();
    // Reached when there is no head with a folder after it, or when no tail fits.
    if (before.size() + name.size() <= maxLen)
        return before + name;
    return before + name.left(std::max<qsizetype>(0, maxLen - before.size() - gap.size())) + gap;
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
    // A separator always leaves ok false, and toLongLong also fails on an empty text or on digits
    // beyond the qint64 range, so every one of these throws.
    const qint64 value = work.contains(QLatin1Char(',')) ? 0 : work.toLongLong(&ok);
    if (!ok)
        throw EConvertError("'" + work.toStdString() + "' nie je platné celé číslo");
    return value;
}

QString FormatFileSize(qint64 bytes) {
    // Written from the last digit backwards into a buffer: one allocation per cell, as a list
    // load formats a size for every file.
    quint64 value = bytes < 0 ? 0 : quint64(bytes);
    // A quint64 has at most twenty digits and six separators, so 32 units suffice; a negative size
    // shows as "0".
    char16_t buffer[32];
    qsizetype at = std::size(buffer);
    int digits = 0;
    do {
        // Example: 1234567 writes 7, 6, 5, a no-break space, 4, 3, 2, another space, then 1.
        if (digits > 0 && digits % 3 == 0)
            buffer[--at] = u'\u00A0';
        buffer[--at] = char16_t(u'0' + value % 10);
        value /= 10;
        ++digits;
    } while (value != 0);
    return QString(reinterpret_cast<const QChar*>(buffer + at), std::size(buffer) - at);
}
