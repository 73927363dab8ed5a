/*
 * Splits both notice texts into lines with filelist::lines and pairs line i of the files with line
 * i of the new names, so each file line yields exactly one entry; new-name lines beyond the file
 * lines are ignored.
 */
#include "list/ChangeNotice.h"

#include "FileListText.h"

namespace {

// "delete" with the letters A to Z in any case, and nothing else folded.
bool isDeleteWord(const QString& text) {
    static const QLatin1String word("delete");
    // A length check first keeps words such as "deleted" or " delete" out, so they are read as new
    // paths.
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // Only ASCII capitals are lowered, by adding 32 ('D' 0x44 becomes 'd' 0x64); other
        // characters must match as they stand.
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
    for (const std::u16string& line : filelist::lines(text.toStdU16String()))
        lines.append(QString::fromStdU16String(line));
    return lines;
}

bool ChangeNotice::Entry::Usable() const {
    return filelist::absolute(file.toStdU16String()) &&
           (kind != Kind::Moved || filelist::absolute(newName.toStdU16String()));
}

QList<ChangeNotice::Entry> ChangeNotice::Parse(const QString& files, const QString& newNames) {
    const QStringList f = SplitLines(files);
    const QStringList n = SplitLines(newNames);
    QList<Entry> entries;
    entries.reserve(f.size());
    for (qsizetype i = 0; i < f.size(); ++i) {
        // A missing new-name line counts as empty, so that file is Changed.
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
