#pragma once

#include "modulehost/ModuleInstaller.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>

class DnArray;

// The module host without a window: installs module files into the module table, remembers
// why files were refused, and runs one operation of the table. The program makes one and owns
// it (main.cpp); the main window's menus run their operations through it, the module manager
// window shows what it knows.
class ModuleHost {
public:
    explicit ModuleHost(DnArray& table) : table_(table) {}

    // Installs every module of the table and of the program folder's "Moduls/" again; earlier
    // refusals are forgotten.
    void InstallAll(const QString& programDir);
    // Brings the table in line with each module file (moduleinstaller::Install).
    void Install(const QStringList& paths);

    // Module files of the last installations that were not installed, and why.
    const QMap<QString, QString>& Refused() const { return refused_; }
    void Forget(const QString& path) { refused_.remove(path); }
    void ForgetAll() { refused_.clear(); }

    // The outcome of a run. NotRun: nothing happened and nothing is to be said (no such row,
    // the file is gone or is no module, another operation runs).
    struct Outcome {
        enum Kind { Ran, NotRun, Failed } kind;
        // Why it failed, where more is known than that the operation could not run.
        QString reason;
    };
    // Runs the operation of a table row over a file list (each path followed by CR LF) with
    // the given parent window. A file the last installation refused, or one that is refused
    // now, is not loaded; a missing export (or one only a library of the module defines) or a
    // C++ exception out of the operation fails.
    Outcome Run(int row, const QString& files, void* parentWindow);
    // An operation runs now.
    bool Running() const { return running_; }

    // How long a module may take to list its operations.
    std::chrono::milliseconds listingTime = moduleinstaller::kListingTime;

private:
    DnArray& table_;
    QMap<QString, QString> refused_;
    bool running_ = false;
};
