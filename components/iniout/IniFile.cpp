/*
 * Keeps an INI file as a list of lines, each holding its text and its own line end, so that
 * unchanged lines are written back exactly. load splits the file's bytes into lines and records a
 * byte order mark and the line end of the first line. find walks the lines to locate a section and
 * a key: value and readString decode the found entry, and setValue either rewrites its value in
 * place or inserts new lines. save joins bom_ and the lines through QSaveFile. load must come
 * first: it sets path_, and the readable_ flag it leaves decides whether save may write.
 */
#include "iniout/IniFile.h"

#include "PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The UTF-8 byte order mark; load strips it from the text and keeps it in bom_, so save writes it
// back.
const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isBlank(const QByteArray& text) {
    return text.trimmed().isEmpty();
}

// Comments of the usual INI dialects; they are never keys.
bool isComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// CR LF is replaced before the lone CR and LF, so that it becomes one space and not two; for
// example "a\r\nb" becomes "a b".
QByteArray oneLine(const QString& text) {
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A stored folder keeps the bytes of a name that is not UTF-8.
    return platform::encodePath(flat);
}

} // namespace

// Every field is reset first, so a repeated load keeps nothing of the previous file; path_ is set
// even when reading fails.
bool IniFile::load(const QString& path) {
    path_ = path;
    lines_.clear();
    bom_.clear();
    lineEnd_ = "\n";
    readable_ = true;
    modified_ = false;
    error_.clear();

    QFile file(path);
    // A missing file loads as empty with readable_ still true, so that save creates it.
    if (!file.exists())
        return true;
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        readable_ = false;
        error_ = file.errorString();
        return false;
    }
    QByteArray data = file.readAll();
    // A read error after opening is treated like an unreadable file, so that save never replaces
    // the file with part of its content.
    if (file.error() != QFileDevice::NoError) {
        readable_ = false;
        error_ = file.errorString();
        return false;
    }
    if (data.startsWith(utf8Bom)) {
        bom_ = utf8Bom;
        data.remove(0, utf8Bom.size());
    }
    // The line end for new lines is taken from the first line only; with no LF at all it stays
    // "\n". The check firstEnd > 0 keeps at(firstEnd - 1) inside the data.
    const qsizetype firstEnd = data.indexOf('\n');
    if (firstEnd > 0 && data.at(firstEnd - 1) == '\r')
        lineEnd_ = "\r\n";

    // For example "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. A file that ends in a line end gets
    // no extra empty line, because start then equals data.size().
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines_.append({data.mid(start), QByteArray()});
            break;
        }
        qsizetype textEnd = nl;
        if (textEnd > start && data.at(textEnd - 1) == '\r')
            --textEnd;
        lines_.append({data.mid(start, textEnd - start), data.mid(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return true;
}

// For example "  [ Main ] ;x" gives "Main": the name runs to the first "]" and is trimmed, and
// anything after the "]" is ignored.
std::optional<QString> IniFile::sectionName(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return QString::fromUtf8(trimmed.mid(1, close - 1)).trimmed();
}

// The key is the text before the first "=", and the value is everything after it, so a value may
// itself contain "=". A line without "=" is not an entry.
std::optional<std::pair<QString, QString>> IniFile::entry(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return std::pair{QString::fromUtf8(trimmed.left(eq)).trimmed(),
                     platform::decodePath(trimmed.mid(eq + 1)).trimmed()};
}

// One pass over the lines. The first matching header sets sectionLine and lastEntry. Each
// non-blank line of that section, comments included, moves lastEntry, and only the first matching
// key sets keyLine. The pass stops at the next header, so a later section with the same name is
// never searched.
IniFile::Found IniFile::find(const QString& section, const QString& key) const {
    Found found;
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray& text = lines_[i].text;
        if (const auto name = sectionName(text)) {
            if (inSection)
                break; // the first section of that name is the one used
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                found.sectionLine = i;
                found.lastEntry = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!isBlank(text))
            found.lastEntry = i;
        if (found.keyLine < 0) {
            const auto kv = entry(text);
            if (kv && kv->first.compare(key, Qt::CaseInsensitive) == 0)
                found.keyLine = i;
        }
    }
    return found;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const Found found = find(section, key);
    if (found.keyLine < 0)
        return std::nullopt;
    // keyLine is set only where entry() returned a pair, so dereferencing it here is valid.
    return entry(lines_[found.keyLine].text)->second;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray keyLine = oneLine(key) + '=' + oneLine(value);
    const Found found = find(section, key);
    if (found.keyLine >= 0) {
        // Rewrite only the value, keeping the line's own spelling of the key.
        Line& line = lines_[found.keyLine];
        // The line passed entry(), so it holds "=" and eq is at least 0. For example "Name = old"
        // set to "new" becomes "Name =new". modified_ is set only when the bytes differ.
        const qsizetype eq = line.text.indexOf('=');
        const QByteArray rewritten = line.text.left(eq + 1) + oneLine(value);
        if (rewritten != line.text) {
            line.text = rewritten;
            modified_ = true;
        }
        return;
    }
    // A last line without a line end gets one before anything is added after it.
    if (!lines_.isEmpty() && lines_.last().end.isEmpty())
        lines_.last().end = lineEnd_;
    if (found.sectionLine >= 0) {
        // The key goes after the section's last non-blank line. For example, with "[A]", "x=1",
        // "", "[B]", the new key lands at index 2, ahead of the blank line.
        lines_.insert(found.lastEntry + 1, {keyLine, lineEnd_});
    } else {
        // A blank line separates the new section from the text before it, unless the file is empty
        // or already ends in a blank line.
        if (!lines_.isEmpty() && !isBlank(lines_.last().text))
            lines_.append({QByteArray(), lineEnd_});
        lines_.append({'[' + oneLine(section) + ']', lineEnd_});
        lines_.append({keyLine, lineEnd_});
    }
    modified_ = true;
}

bool IniFile::save() {
    if (!readable_) {
        error_ = QStringLiteral("the file could not be read and is left as it is");
        return false;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    QByteArray data = bom_;
    for (const Line& line : lines_)
        data += line.text + line.end;
    file.write(data);
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    // modified_ is cleared only after the commit has succeeded.
    modified_ = false;
    return true;
}
