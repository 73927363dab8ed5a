#pragma once

#include "modulehost/ModuleInstaller.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <thread>

class DnArray;

// The module host without a window: installs module files into the module table, remembers
// why files were refused, and runs one operation of the table. The program makes one and owns
// it (main.cpp); the main window's menus run their operations through it, the module manager
// window shows what it knows.
//
// An installation returns at once: the modules are listed side by side on a thread of the
// host's, and the table is changed here, on the thread that asked, as each listing ends. The
// table comes out as if the paths had been installed one after another: a module's new rows go
// before those a later path added. Each change is announced by changed(). An installation
// asked for while one is pending starts when it ends.
class ModuleHost : public QObject {
    Q_OBJECT

public:
    explicit ModuleHost(DnArray& table) : table_(table) {}
    // Stops the listings still pending.
    ~ModuleHost() override;

    // Installs every module of the table and of the program folder's "Moduls/" again; earlier
    // refusals are forgotten.
    void InstallAll(const QString& programDir);
    // Brings the table in line with each module file (moduleinstaller::Install).
    void Install(const QStringList& paths);
    // An installation is pending: a listing runs, or one is asked for.
    bool Installing() const { return current_.has_value() || !queue_.isEmpty(); }
    // The module files whose listing runs now: their rows are not brought in line yet.
    QStringList Pending() const;
    // Kills the listings still running and forgets every pending installation; the table keeps
    // what was brought in line so far. Before the table goes, and when the program ends.
    void Stop();

    // Module files of the last installations that were not installed, and why.
    const QMap<QString, QString>& Refused() const { return refused_; }
    void Forget(const QString& path) { refused_.remove(path); }
    void ForgetAll() { refused_.clear(); }

    // The outcome of a run. NotRun: nothing happened and nothing is to be said (no such row,
    // the file is gone or is no module, its listing is pending, another operation runs).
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

signals:
    // The table was brought in line with one or more module files (or an installation ended
    // with nothing to change); Pending() and Refused() tell the rest.
    void changed();

private:
    // What was asked: every module (programDir set) or these paths.
    struct Request {
        std::optional<QString> programDir;
        QStringList paths;
    };
    // The installation under way: each path's plan, which are carried out, and the rows added
    // (the path, the ProcName and the plan that added each).
    struct Added {
        QString path, procName;
        qsizetype plan;
    };
    struct Installation {
        QList<moduleinstaller::Plan> plans;
        QList<bool> done;
        QList<Added> added;
    };

    void ask(Request request);
    void startNext();
    // Carries out a plan (with its listing, for one that lists).
    void apply(qsizetype plan, const moduleinstaller::Listing& listing);
    // A listing ended (on the host's thread).
    void listed(unsigned generation, qsizetype plan, const moduleinstaller::Listing& listing);
    // After the plans carried out: changed(), and the end of the installation.
    void announce(bool applied);
    void joinWorker();

    DnArray& table_;
    QMap<QString, QString> refused_;
    bool running_ = false;

    QList<Request> queue_;
    std::optional<Installation> current_;
    std::thread worker_;
    // Wakes the worker to stop; -1 while none runs.
    int stopFd_ = -1;
    // Counts the installations, so that a listing of a stopped one is not carried out.
    unsigned generation_ = 0;
};
