#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A real outside player for the tests: mpv with its MPRIS plug-in (Debian's mpv and mpv-mpris,
// installed by scripts/setup.sh). The scratch home's configuration keeps mpv idle without a
// window and sends its sound to no device; install() makes it this process's home, so that
// an mpv started from here, as a user's player is, reads it.
class MpvHome {
public:
    // Idle::AsItComes leaves out "idle=yes": mpv then ends once it has nothing to play.
    enum class Idle { Yes, AsItComes };

    static QString program();
    // What is missing of mpv and its plug-in; empty when both are there.
    static QString missing();

    // extra: more lines of mpv.conf.
    bool install(const QByteArray& extra = {}, Idle idle = Idle::Yes);
    QString filePath(const QString& name) const { return home_.filePath(name); }
    // The mpv processes that run with this home, whoever started them: other tests on the
    // machine run mpv too.
    QList<qint64> processes() const;
    // The mpv processes started by this process that have ended and were not reaped: they
    // still show in the process list.
    static QList<qint64> unreaped();

private:
    QTemporaryDir home_;
};
