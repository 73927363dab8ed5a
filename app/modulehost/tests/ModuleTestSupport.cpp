/*
 * Helpers shared by the module tests. builtModule and place copy a built test module to where a
 * test wants it, and isLoaded asks the dynamic loader whether that file is mapped in this process.
 * rows and row turn a DnArray into string rows and build expected rows. ModuleLog and Barrier each
 * own a temporary folder and export its path through an environment variable while they live, so
 * they must be constructed before any module runs. listingChildren counts this process's direct
 * children that run a module listing.
 */
#include "ModuleTestSupport.h"

#include "dnarray/DnArray.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace moduletest {

QString builtModule(const QString& variant) {
    // TEST_MODULES_DIR joins the literal at compile time, so "ab" gives "<dir>/testmod_ab.mdm".
    return QStringLiteral(TEST_MODULES_DIR "/testmod_") + variant + QStringLiteral(".mdm");
}

void place(const QString& source, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy will not overwrite an existing file, so any old copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(source, path))
        ADD_FAILURE() << "cannot copy " << source.toStdString() << " to " << path.toStdString();
    // Mode 0755, applied even when the copy failed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
}

bool isLoaded(const QString& path) {
    // RTLD_NOLOAD only finds a file that is already loaded and never loads it; a hit still raises
    // the reference count, which dlclose gives back.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

QList<QStringList> rows(const DnArray& table) {
    QList<QStringList> result;
    for (quint32 line = 0; line < table.Lines(); ++line) {
        QStringList cells;
        for (quint32 column = 0; column < table.Columns(); ++column)
            cells.append(table.GetCell(column, line));
        result.append(cells);
    }
    return result;
}

QStringList row(const QString& enabled, const QString& procName, const QString& title,
                const QString& description, const QString& version, const QString& path,
                const QString& index) {
    return {enabled, procName, title, description, version, path, index};
}

// dir_ is declared before path_, so the folder exists when the path is built from it; an existing
// value of the variable is overwritten.
ModuleLog::ModuleLog() : path_(dir_.filePath(QStringLiteral("modules.log"))) {
    ::setenv("MELVORA_TESTMOD_LOG", QFile::encodeName(path_).constData(), 1);
}

// Modules loaded after this stop logging; dir_ then removes the folder.
ModuleLog::~ModuleLog() {
    ::unsetenv("MELVORA_TESTMOD_LOG");
}

QStringList ModuleLog::lines() const {
    QFile file(path_);
    // No file (nothing logged yet, or after clear) yields an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        QStringList words = QString::fromUtf8(raw).split(QLatin1Char(' '));
        // The file list of a "run" line, from its UTF-16 units in hex.
        if (words.size() == 5 && words[1] == QLatin1String("run")) {
            QString files;
            const QString hex = words[4] == QLatin1String("-") ? QString() : words[4];
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                files += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
            words[4] = files;
        }
        lines.append(words.join(QLatin1Char(' ')));
    }
    return lines;
}

QStringList ModuleLog::runs() const {
    QStringList runs;
    for (const QString& line : lines())
        if (line.section(QLatin1Char(' '), 1, 1) == QLatin1String("run"))
            runs.append(line);
    return runs;
}

void ModuleLog::clear() {
    // The file is removed rather than emptied, and a module's next append creates it again.
    QFile::remove(path_);
}

Barrier::Barrier() {
    ::setenv("MELVORA_TESTMOD_BARRIER", QFile::encodeName(dir_.path()).constData(), 1);
}

Barrier::~Barrier() {
    ::unsetenv("MELVORA_TESTMOD_BARRIER");
}

void Barrier::reset() {
    // Only the files go, so the folder named in the variable stays valid.
    QDir dir(dir_.path());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

int listingChildren() {
    int count = 0;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Entries of /proc that are not processes have no stat file and are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, the rest does not.
        const QByteArray line = stat.readAll();
        // Skipping ") " after the last parenthesis makes fields[0] the state and fields[1] the
        // parent pid: "12 (a b) S 7" gives "S", "7".
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1] != self.toLatin1())
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // The command line is NUL-separated, so the flag is found as any argument.
        if (command.open(QIODevice::ReadOnly) &&
            command.readAll().contains("--melvora-module-listing"))
            ++count;
    }
    return count;
}

} // namespace moduletest
