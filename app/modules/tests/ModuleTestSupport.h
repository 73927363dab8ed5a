#pragma once

#include "support/QtPrinters.h"
#include "testsupport/ListWindowFixture.h"

#include <QStringList>
#include <QTemporaryDir>

class DnArray;
class QAction;

// What the tests of the module side share: the built test modules (testmodules/), the log they
// write, and the main window with a module manager over a scratch program folder.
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

} // namespace moduletest

// The main window and its windows in a scratch program folder, the module manager created
// after them as at start-up, over test modules placed in "Moduls/" first.
class ModuleWindowFixture : public ListWindowFixture {
protected:
    void TearDown() override;

    // "Moduls/<variant>.mdm" of the scratch program folder.
    QString moduleFile(const QString& variant) const;
    // Places each test module as Moduls/<variant>.mdm and creates the module manager.
    void startManager(const QStringList& variants);
    // The module operations' items of the main menu (its module part), of the pop-up menu,
    // and the tool bar's buttons.
    QList<QAction*> menuItems() const;
    QList<QAction*> popupItems() const;
    QList<QAction*> buttons() const;
    // Lists the files, one line each, and selects the lines given.
    void listAndSelect(const QStringList& paths, const QList<int>& selected);

    moduletest::ModuleLog log;
};
