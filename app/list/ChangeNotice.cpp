#include "list/ChangeNotice.h"

namespace {

// "delete" with the letters A to Z in any case, and nothing else folded.
bool isDeleteWord(const QString& text) {
    static const QLatin1String word("delete");
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != char16_t(word[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

QStringList ChangeNotice::SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QList<ChangeNotice::Entry> ChangeNotice::Parse(const QString& files, const QString& newNames) {
    const QStringList f = SplitLines(files);
    const QStringList n = SplitLines(newNames);
    QList<Entry> entries;
    entries.reserve(f.size());
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QString name = i < n.size() ? n[i] : QString();
        if (name.isEmpty())
            entries.append({Kind::Changed, f[i], {}});
        else if (isDeleteWord(name))
            entries.append({Kind::Deleted, f[i], {}});
        else
            entries.append({Kind::Moved, f[i], name});
    }
    return entries;
}
