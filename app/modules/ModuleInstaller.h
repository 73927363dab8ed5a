#pragma once

#include "mainwindow/ModuleTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class ModuleLibrary;

// The installation of module files into the module table, without a window: which files to
// install, and bringing the table in line with what each of them offers now.
namespace moduleinstaller {

// GetProc is asked for at most this many operations of one module: a module that never says
// no is stopped here, with the operations it gave.
inline constexpr int kMaxOperations = 1000;

// Every module file to install: each module path of the table, then each "*.mdm" entry of the
// program folder's "Moduls/" (hidden ones too), each path once. Paths are compared exactly: on
// this system two names that differ in letter case are two files.
QStringList ModulePaths(const ModuleTable& table, const QString& programDir);

// The operations a loaded module offers, asking GetProc 1, 2, 3 ... until it says no (or the
// bound). None when the module has no GetProc or its GetProc failed.
std::optional<QList<ModuleTable::Operation>> Operations(const ModuleLibrary& module);

// Brings the table in line with each module file: a path without a file loses its rows; a
// file that is no module, may not or cannot be loaded, or has no GetProc keeps its rows; a
// module's rows follow the operations it offers (ModuleTable::install). The module is unloaded
// again before the next path. Returns, by path, why files were not installed (for the module
// manager); files that are simply no module are not named.
QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths);

} // namespace moduleinstaller
