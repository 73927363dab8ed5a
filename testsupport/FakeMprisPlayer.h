#pragma once

#include "QtPrinters.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// Test helpers around the fake MPRIS player program (FakeMprisPlayerProgram.cpp). The tests
// that use it run on a private session bus (dbus-run-session, set for them in CTest).
namespace fakempris {

class FakeMprisPlayer {
public:
    // script: the scripted answers (see FakeMprisPlayerProgram.cpp).
    explicit FakeMprisPlayer(const QString& script = {});
    ~FakeMprisPlayer();
    FakeMprisPlayer(const FakeMprisPlayer&) = delete;
    FakeMprisPlayer& operator=(const FakeMprisPlayer&) = delete;

    static QString programPath();

    // Sets the environment of this process so that a fake player that another piece of code
    // starts (without arguments) uses this log and script.
    void exportEnvironment() const;
    // Starts the program itself (from program, the fake's own file by default) and waits
    // until its bus name is there.
    bool start(const QString& program = programPath());
    void stop();

    // The calls received, one a line, without the "start" lines. The log is read only once
    // its "start" line is there (the fake writes it before it takes its bus name).
    QStringList calls() const;
    // The whole log; empty when it does not begin with a "start" line. Each run of the fake
    // with this log adds one "start <pid>"; such runs are ended with this object.
    QStringList log() const;
    // Empties the log but for its "start" lines.
    void clearCalls() const;

private:
    QTemporaryDir folder_;
    QString logPath_;
    QString scriptPath_;
    QProcess process_;
};

// The MPRIS players on the session bus.
QStringList playerNames();
// Waits up to a few seconds until count MPRIS players are on the bus.
bool waitForPlayers(int count);
// A property of the Player interface of the first MPRIS player on the bus.
QVariant playerProperty(const QString& name);
// Ends the process of every MPRIS player on the bus (the test's own bus).
void endPlayers();

} // namespace fakempris
