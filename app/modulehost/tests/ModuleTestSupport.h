#pragma once

#include "QtPrinters.h"

#include <QStringList>
#include <QTemporaryDir>

class DnArray;
class QAction;

// What the tests of the module side share: the built test modules (testmodules/) and the log
// they write. Nothing of a window: the module host's tests link this alone.
namespace moduletest {

// The built test module of that variant ("ab", "noicon", ...).
QString builtModule(const QString& variant);
// Copies a built module (or any file) to path, its folders made, writable by its owner only.
void place(const QString& source, const QString& path);
// The module file is loaded in this process now.
bool isLoaded(const QString& path);
// The module table's rows, cell by cell.
QList<QStringList> rows(const DnArray& table);
// A table row as the installation writes it.
QStringList row(const QString& enabled, const QString& procName, const QString& title,
                const QString& description, const QString& version, const QString& path,
                const QString& index);

// The log the test modules write while it exists (MELVORA_TESTMOD_LOG): one line per event,
// "<variant> load", "<variant> unload", "<variant> getproc <n>", "<variant> run <name>
// parent|noparent <files>", the files decoded from the module's hex.
class ModuleLog {
public:
    ModuleLog();
    ~ModuleLog();
    QStringList lines() const;
    int count(const QString& line) const { return int(lines().count(line)); }
    // The "run" lines only.
    QStringList runs() const;
    void clear();

private:
    QTemporaryDir dir_;
    QString path_;
};

// The folder the "barrier" test module waits on while it exists (MELVORA_TESTMOD_BARRIER): each
// listing of it leaves a file there and answers once three have.
class Barrier {
public:
    Barrier();
    ~Barrier();
    // Empties the folder, for the next three listings.
    void reset();

private:
    QTemporaryDir dir_;
};

// The module listing children this process has now.
int listingChildren();

} // namespace moduletest
