/*
 * Keeps the registry as a list of keys parsed from one text file: every query reads and parses the
 * whole file, and every change edits the parsed list and writes all of it back. A Registry object
 * holds only its root and the key it has open; absolutePath joins that key with a relative path
 * into the full name that findKey and keyIn compare without regard to case.
 */
#include "Registry.h"

#include "PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString& filePathOverride() {
    static QString path;
    return path;
}

// The file as it lies: "[ROOT\key\path]" lines, each followed by its values, "@=text" for the
// default value and "\"name\"=text" for named ones. "%", control characters and the characters
// that end a field are written as %XX so that any text survives a line-based file.
struct Key {
    QString path; // with its root, parts joined by "\"
    QList<std::pair<QString, QString>> values;
};

struct Store {
    QList<Key> keys;
    bool readable = true;
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Escapes anything below U+0020, "%" and the caller's special characters as "%" and two upper-case
// hex digits, so "a%b" becomes "a%25b" and a line break "%0A"; value names also escape the quote,
// as "%22".
QString encode(const QString& text, const QString& special) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c == u'%' || special.contains(c))
            out += u'%' + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            out += c;
    }
    return out;
}

// Reads a "%" followed by two hex digits back as one character, "%0A" as a line break; a "%"
// without two valid hex digits after it stays as it is.
QString decode(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        const int code =
            text[i] == u'%' && i + 2 < text.size() ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(code);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

Store readStore(const QString& path) {
    Store store;
    QFile file(path);
    // A missing file is an empty registry that may still be written; a file that exists but cannot
    // be opened marks the store unreadable, which writeStore then refuses.
    if (!file.exists())
        return store;
    if (!file.open(QIODevice::ReadOnly)) {
        store.readable = false;
        return store;
    }
    Key* current = nullptr;
    // A stored folder keeps the bytes of a name that is not UTF-8.
    const QStringList lines = platform::decodePath(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            store.keys.append({decode(QStringView(line).mid(1, line.size() - 2)), {}});
            // The pointer is taken again after each key is appended, so it never points into the
            // list as it was before a later append.
            current = &store.keys.last();
        } else if (current && line.startsWith(u"@=")) {
            current->values.append({QString(), decode(QStringView(line).mid(2))});
        } else if (current && line.startsWith(u'"')) {
            // The first quote followed by "=" after the opening quote ends the name, since a quote
            // inside a name is stored as %22; a line without it, and any value line before the
            // first key, is dropped.
            const qsizetype end = line.indexOf(u"\"=", 1);
            if (end > 0)
                current->values.append({decode(QStringView(line).mid(1, end - 1)),
                                        decode(QStringView(line).mid(end + 2))});
        }
    }
    return store;
}

bool writeStore(const QString& path, const Store& store, QString* error) {
    if (!store.readable) {
        // Writing now would drop every key the file holds.
        *error = QStringLiteral("Súbor registra „%1“ sa nedá prečítať.").arg(path);
        return false;
    }
    QString text;
    for (const Key& key : store.keys) {
        text += u'[' + encode(key.path, QString()) + u"]\n"_s;
        for (const auto& [name, value] : key.values)
            text += (name.isEmpty() ? QStringLiteral("@") : u'"' + encode(name, u"\""_s) + u'"') +
                    u'=' + encode(value, QString()) + u'\n';
    }
    const QString folder = QFileInfo(path).absolutePath();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the registry file only at commit, so a
    // failure at any step leaves the old file whole.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(platform::encodePath(text)) < 0 || !file.commit()) {
        *error = QStringLiteral("Do súboru registra „%1“ sa nedá zapísať. %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

Key* findKey(Store& store, const QString& path) {
    for (Key& key : store.keys)
        if (sameName(key.path, path))
            return &key;
    return nullptr;
}

// A key exists when it was created or when a key below it was.
bool keyIn(const Store& store, const QString& path) {
    for (const Key& key : store.keys)
        if (sameName(key.path, path) || key.path.startsWith(path + u'\\', Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

Registry::Registry(Root root) : root_(root) {}

QString Registry::rootName(Root root) {
    switch (root) {
    case Root::ClassesRoot:
        return u"HKEY_CLASSES_ROOT"_s;
    case Root::CurrentUser:
        return u"HKEY_CURRENT_USER"_s;
    case Root::LocalMachine:
        return u"HKEY_LOCAL_MACHINE"_s;
    case Root::Users:
        return u"HKEY_USERS"_s;
    case Root::CurrentConfig:
        return u"HKEY_CURRENT_CONFIG"_s;
    }
    // Reached only for a value outside the enumeration's five roots.
    return {};
}

QString Registry::filePath() {
    if (!filePathOverride().isEmpty())
        return filePathOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/melvora/registry.ini"_s;
}

void Registry::setFilePath(const QString& path) {
    filePathOverride() = path;
}

QString Registry::absolutePath(const QString& key) const {
    QStringList parts;
    // With "Software\Melvora" open under CurrentUser, "Okno" gives
    // "HKEY_CURRENT_USER\Software\Melvora\Okno" and "\Okno" gives "HKEY_CURRENT_USER\Okno"; empty
    // parts from doubled backslashes are dropped.
    if (open_ && !key.startsWith(u'\\'))
        parts = current_.split(u'\\', Qt::SkipEmptyParts);
    parts += key.split(u'\\', Qt::SkipEmptyParts);
    parts.prepend(rootName(root_));
    return parts.join(u'\\');
}

QString Registry::currentPath() const {
    return open_ ? absolutePath(QString()) : QString();
}

bool Registry::openKey(const QString& key, bool canCreate) {
    const QString path = absolutePath(key);
    Store store = readStore(filePath());
    if (!keyIn(store, path)) {
        if (!canCreate) {
            error_ = QStringLiteral("Kľúč registra „%1“ neexistuje.").arg(path);
            return false;
        }
        // Only the full path gets an entry; its parents then exist through keyIn's prefix rule
        // without entries of their own.
        store.keys.append({path, {}});
    }
    // Written now, so that a key that cannot be written is refused at the open, as on Windows.
    if (!writeStore(filePath(), store, &error_))
        return false;
    // current_ drops the root name, which absolutePath adds back from root_; a failed step above
    // returns before this, so the key open before stays open.
    current_ = path.section(u'\\', 1);
    open_ = writable_ = true;
    error_.clear();
    return true;
}

bool Registry::openKeyReadOnly(const QString& key) {
    const QString path = absolutePath(key);
    // Nothing is written here, so a key can be opened for reading even when the file cannot be
    // written.
    if (!keyIn(readStore(filePath()), path)) {
        error_ = QStringLiteral("Kľúč registra „%1“ neexistuje.").arg(path);
        return false;
    }
    current_ = path.section(u'\\', 1);
    open_ = true;
    writable_ = false;
    error_.clear();
    return true;
}

void Registry::closeKey() {
    current_.clear();
    open_ = writable_ = false;
}

bool Registry::keyExists(const QString& key) const {
    return keyIn(readStore(filePath()), absolutePath(key));
}

bool Registry::valueExists(const QString& name) const {
    if (!open_)
        return false;
    Store store = readStore(filePath());
    // The empty name matches the value stored under the empty name, the default value kept as "@="
    // in the file.
    if (Key* key = findKey(store, currentPath()))
        for (const auto& value : key->values)
            if (sameName(value.first, name))
                return true;
    return false;
}

QString Registry::readString(const QString& name) const {
    if (!open_)
        return {};
    Store store = readStore(filePath());
    if (Key* key = findKey(store, currentPath()))
        for (const auto& value : key->values)
            if (sameName(value.first, name))
                return value.second;
    return {};
}

void Registry::writeString(const QString& name, const QString& value) {
    if (!open_ || !writable_)
        throw RegistryError("Kľúč registra nie je otvorený na zápis.");
    const QString path = currentPath();
    Store store = readStore(filePath());
    // A key known only as the parent of another has no entry yet and gets one here.
    Key* key = findKey(store, path);
    if (!key) {
        store.keys.append({path, {}});
        key = &store.keys.last();
    }
    auto existing = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const auto& v) { return sameName(v.first, name); });
    // A value matched regardless of case keeps its name as first spelled and takes only the new
    // text.
    if (existing != key->values.end())
        existing->second = value;
    else
        key->values.append({name, value});
    QString error;
    if (!writeStore(filePath(), store, &error))
        throw RegistryError(error.toStdString());
}
