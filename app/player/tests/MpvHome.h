#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A real outside player for the tests: mpv with its MPRIS plug-in (Debian's mpv and mpv-mpris,
// installed by scripts/setup.sh). The scratch home's configuration keeps mpv idle without a
// window and sends its sound to no device; install() makes it this process's home, so that
// an mpv started from here, with no arguments as a user's player is, reads it.
class MpvHome {
public:
    static QString program();
    // What is missing of mpv and its plug-in; empty when both are there.
    static QString missing();

    // extra: more lines of mpv.conf.
    bool install(const QByteArray& extra = {});
    QString filePath(const QString& name) const { return home_.filePath(name); }
    // The mpv processes that run with this home, whoever started them: other tests on the
    // machine run mpv too.
    QList<qint64> processes() const;

private:
    QTemporaryDir home_;
};
