#include "MpvHome.h"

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

bool MpvHome::install(const QByteArray& extra) {
    const QString config = home_.filePath(QStringLiteral(".config"));
    QFile conf(config + QStringLiteral("/mpv/mpv.conf"));
    if (!home_.isValid() || !QDir().mkpath(config + QStringLiteral("/mpv")) ||
        !conf.open(QIODevice::WriteOnly) ||
        conf.write("idle=yes\nforce-window=no\nvo=null\nao=null\nterminal=no\n" + extra) < 0)
        return false;
    conf.close();
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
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
        if (!number || QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != program())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(home))
            found.append(pid);
    }
    return found;
}
