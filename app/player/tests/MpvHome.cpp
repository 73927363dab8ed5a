/*
 * Prepares and inspects a scratch home for a real mpv. missing checks that the binary and its
 * MPRIS plug-in are on disk. install writes a windowless, soundless mpv.conf into the temporary
 * directory and points HOME and XDG_CONFIG_HOME at it. processes and unreaped scan /proc for mpv
 * instances tied to that home or left as zombies of this process. install has to run before mpv is
 * started, because a child inherits the environment it sets.
 */
#include "MpvHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString MpvHome::program() {
    return QStringLiteral("/usr/bin/mpv");
}

QString MpvHome::missing() {
    if (!QFile::exists(program()))
        return QStringLiteral("mpv is missing: scripts/setup.sh installs it");
    if (!QFile::exists(QStringLiteral("/etc/mpv/scripts/mpris.so")))
        return QStringLiteral("mpv-mpris is missing: scripts/setup.sh installs it");
    return {};
}

bool MpvHome::install(const QByteArray& extra, Idle idle) {
    const QString config = home_.filePath(QStringLiteral(".config"));
    QFile conf(config + QStringLiteral("/mpv/mpv.conf"));
    // Any failure, from an invalid temporary directory to a failed write, returns false before the
    // environment is changed.
    if (!home_.isValid() || !QDir().mkpath(config + QStringLiteral("/mpv")) ||
        !conf.open(QIODevice::WriteOnly) ||
        conf.write(QByteArray(idle == Idle::Yes ? "idle=yes\n" : "") +
                   "force-window=no\nvo=null\nao=null\nterminal=no\n" + extra) < 0)
        return false;
    conf.close();
    // Set only after the file is written, so a false return leaves HOME as it was.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // Cleared so an inherited MPV_HOME cannot point mpv at another configuration.
    qunsetenv("MPV_HOME");
    return true;
}

QList<qint64> MpvHome::processes() const {
    const QByteArray home = "HOME=" + QFile::encodeName(home_.path());
    QList<qint64> found;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& id : ids) {
        bool number = false;
        const qint64 pid = id.toLongLong(&number);
        // Only processes whose executable is the fixed mpv path count; an unreadable link gives an
        // empty target and is skipped.
        if (!number || QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != program())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        // The environment block is NUL-separated, so it must contain this exact "HOME=..." entry.
        // A process whose block cannot be read is left out.
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(home))
            found.append(pid);
    }
    return found;
}

QList<qint64> MpvHome::unreaped() {
    QList<qint64> found;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& id : ids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold blanks.
        const QByteArray line = stat.readAll();
        // Splitting after the last ')' stops a name with blanks or parentheses from shifting the
        // fields: fields[0] is then the state letter and fields[1] the parent pid.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // Z marks a zombie. close > 0 rejects a line with no ')' at all.
        if (close > 0 && line.contains(" (mpv)") && fields.size() > 1 && fields[0] == "Z" &&
            fields[1].toLongLong() == QCoreApplication::applicationPid())
            found.append(id.toLongLong());
    }
    return found;
}
