#pragma once

#include "modulehost/ModuleTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// The installation of module files into the module table, without a window: which files to
// install, and bringing the table in line with what each of them offers now.
namespace moduleinstaller {

// GetProc is asked for at most this many operations of one module: a module that never says
// no is stopped here, with the operations it gave.
inline constexpr int kMaxOperations = 1000;
// How long one module may take to list its operations.
inline constexpr std::chrono::milliseconds kListingTime{5000};

// Every module file to install: each module path of the table, then each "*.mdm" entry of the
// program folder's "Moduls/" (hidden ones too), each path once. Paths are compared exactly: on
// this system two names that differ in letter case are two files.
QStringList ModulePaths(const ModuleTable& table, const QString& programDir);

// The operations a module file offers, or why it offers none.
struct Listing {
    std::optional<QList<ModuleTable::Operation>> operations;
    QString why;
};

// Asks each module's GetProc 1, 2, 3 ... until it says no (or the bound), in a child process
// of its own: loading the file, GetProc and unloading it there, so that a module that crashes
// or never returns costs only the child. The child is a new start of the program's own file,
// which answers before its main runs. A child that dies, fails or overruns the time gives no
// operations and says why. The files are the names ModuleLibrary::Check gave.
// Every child starts at once and one waiter reads all their pipes, so modules that hang cost
// one time limit together, not one each. found is called on the calling thread with a file's
// index and listing as each listing ends, in the order they end. Anything written to stopFd
// (when it is not -1) ends the waiting early: the children still there are killed and nothing
// more is reported.
void ListSideBySide(const QList<QByteArray>& files, std::chrono::milliseconds timeLimit,
                    const std::function<void(qsizetype, Listing)>& found, int stopFd = -1);

// What the installation does with one path, decided before anything of it is loaded.
struct Plan {
    QString path;
    enum Action {
        Keep,   // a relative path, or a file that is silently no module: its rows stay
        Remove, // no file there: its rows go
        Refuse, // its rows stay, and why shows in the module manager
        List,   // the module's operations are listed, then its rows follow them
    } action;
    QString why;     // Refuse
    QByteArray file; // List: the name ModuleLibrary::Check gave
};
Plan PlanPath(const QString& path);
// The plans of many paths, and the files of those that list, with the plan of each.
struct Plans {
    QList<Plan> plans;
    QList<QByteArray> files;
    QList<qsizetype> planOf;
};
Plans PlanPaths(const QStringList& paths);
// Carries out one path's plan on the table; listing is the module's for a List plan. A refusal
// is added to refused. New rows go before the first row staysLast names (ModuleTable::install);
// gives their ProcNames.
QStringList Apply(ModuleTable& table, const Plan& plan, const Listing& listing,
                  QMap<QString, QString>& refused,
                  const std::function<bool(int row)>& staysLast = {});

// Brings the table in line with each module file: a path without a file loses its rows; a
// file that is no module, may not or cannot be loaded, has no GetProc or fails to list its
// operations keeps its rows; a module's rows follow the operations it offers
// (ModuleTable::install). The modules are listed side by side, and the table is changed in the
// order of the paths, as if they were installed one after another. Nothing of a module is
// loaded into this process. Returns, by path, why files were not installed (for the module
// manager); files that are simply no module are not named.
QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths,
                               std::chrono::milliseconds timeLimit = kListingTime);

} // namespace moduleinstaller
