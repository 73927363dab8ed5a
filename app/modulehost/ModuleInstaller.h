#pragma once

#include "modulehost/ModuleTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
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

// Asks the module's GetProc 1, 2, 3 ... until it says no (or the bound), in a child process
// of its own: loading the file, GetProc and unloading it there, so that a module that crashes
// or never returns costs only the child. The child is a new start of the program's own file,
// which answers before its main runs. A child that dies, fails or overruns the time gives
// no operations and says why. file is the name ModuleLibrary::Check gave.
Listing ListOperations(const QByteArray& file, std::chrono::milliseconds timeLimit = kListingTime);

// Brings the table in line with each module file: a path without a file loses its rows; a
// file that is no module, may not or cannot be loaded, has no GetProc or fails to list its
// operations keeps its rows; a module's rows follow the operations it offers
// (ModuleTable::install). Nothing of a module is loaded into this process. Returns, by path,
// why files were not installed (for the module manager); files that are simply no module are
// not named.
QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths,
                               std::chrono::milliseconds timeLimit = kListingTime);

} // namespace moduleinstaller
