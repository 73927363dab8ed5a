/*
 * Drives a fake MPRIS player program for tests through two files in folder_: a script the player
 * reads and a log it writes. exportEnvironment puts both paths into this process's environment, so
 * any player started afterwards, by start or by the code under test, inherits them. log() accepts
 * the file only when its first line begins "start "; lines without that prefix count as calls.
 * Players are counted by their org.mpris.MediaPlayer2 names on the session bus, which is how start
 * and endPlayers tell that a player has appeared or gone.
 */
#include "FakeMprisPlayer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace fakempris {

FakeMprisPlayer::FakeMprisPlayer(const QString& script)
    : logPath_(folder_.filePath(QStringLiteral("fake-mpris.log"))),
      scriptPath_(folder_.filePath(QStringLiteral("fake-mpris.script"))) {
    QFile file(scriptPath_);
    if (file.open(QIODevice::WriteOnly))
        file.write(script.toUtf8());
}

FakeMprisPlayer::~FakeMprisPlayer() {
    stop();
    // Players that other code started with this log end with it too.
    for (const QString& line : log())
        if (const qint64 pid = line.section(u' ', 1).toLongLong(); pid > 0)
            ::kill(pid_t(pid), SIGTERM);
}

QString FakeMprisPlayer::programPath() {
    return QStringLiteral(MELVORA_FAKE_MPRIS_PATH);
}

void FakeMprisPlayer::exportEnvironment() const {
    qputenv("MELVORA_FAKE_MPRIS_LOG", QFile::encodeName(logPath_));
    qputenv("MELVORA_FAKE_MPRIS_SCRIPT", QFile::encodeName(scriptPath_));
}

bool FakeMprisPlayer::start(const QString& program) {
    stop();
    exportEnvironment();
    // Counting first and waiting for one more name confirms this player registered, even with
    // others already on the bus.
    const int before = int(playerNames().size());
    process_.start(program, {});
    return process_.waitForStarted() && waitForPlayers(before + 1);
}

void FakeMprisPlayer::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM, and the wait gives up after 5 seconds.
    process_.terminate();
    process_.waitForFinished(5000);
}

QStringList FakeMprisPlayer::log() const {
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A log whose first line is not a start line is treated as empty.
    if (lines.isEmpty() || !lines.front().startsWith(QLatin1String("start ")))
        return {};
    return lines;
}

QStringList FakeMprisPlayer::calls() const {
    return log().filter(QRegularExpression(QStringLiteral("^(?!start )")));
}

void FakeMprisPlayer::clearCalls() const {
    // Only the start lines are kept, so log() still accepts the file and the destructor can still
    // end those players.
    const QStringList starts = log().filter(QRegularExpression(QStringLiteral("^start ")));
    QFile file(logPath_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const QString& line : starts)
            file.write(line.toUtf8() + '\n');
}

QStringList playerNames() {
    const auto names = QDBusConnection::sessionBus().interface()->registeredServiceNames();
    return names.value().filter(
        QRegularExpression(QStringLiteral("^org\\.mpris\\.MediaPlayer2\\.")));
}

bool waitForPlayers(int count) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Needs the exact count, polling every 10 ms for up to 10 seconds.
        if (playerNames().size() == count)
            return true;
        QThread::msleep(10);
    }
    return false;
}

QVariant playerProperty(const QString& name) {
    const QStringList names = playerNames();
    if (names.isEmpty())
        return {};
    // With several players only the first name is asked; with none, the result is an invalid
    // QVariant.
    QDBusInterface properties(names.front(), QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusReply<QDBusVariant> reply = properties.call(
        QStringLiteral("Get"), QStringLiteral("org.mpris.MediaPlayer2.Player"), name);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

void endPlayers() {
    for (const QString& name : playerNames()) {
        // Each player is ended through the process that owns its bus name, and the wait for zero
        // names blocks until they are gone or 10 seconds pass.
        const auto pid = QDBusConnection::sessionBus().interface()->servicePid(name);
        if (pid.isValid() && pid.value() > 0)
            ::kill(pid_t(pid.value()), SIGTERM);
    }
    waitForPlayers(0);
}

} // namespace fakempris
