/*
 * Decides whether a module file may be loaded by checking who owns, and who may write to, the
 * file, the real folder it lies in, and, when the given path is a symbolic link, the folder that
 * holds the link. UntrustedReason resolves the path, runs problemOf on each of these entries in
 * that order and returns the first message it gets. A path that cannot be resolved, or an entry
 * stat cannot read, gives an empty reason, so the loader decides.
 */
#include "modules/ModuleTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace moduletrust {
namespace {

// Empty when only the running user (or root) can change the entry.
QString problemOf(const QString& path, bool folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    // Uid 0 is accepted beside the effective uid, so root-owned files and folders pass.
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return folder ? QStringLiteral("Modul sa nenačíta: priečinok %1 patrí inému používateľovi.")
                            .arg(shown)
                      : QStringLiteral("Modul sa nenačíta: súbor patrí inému používateľovi.");
    }
    // Only the write bits count: a sticky world-writable folder (01777) is still refused.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        return folder ? QStringLiteral("Modul sa nenačíta: do priečinka %1 môžu zapisovať aj iní "
                                       "používatelia.")
                            .arg(shown)
                      : QStringLiteral(
                            "Modul sa nenačíta: do súboru môžu zapisovať aj iní používatelia.");
    }
    return QString();
}

} // namespace

QString UntrustedReason(const QString& path) {
    const QFileInfo given(path);
    const QString file = given.canonicalFilePath();
    if (file.isEmpty())
        return QString();
    const QString folder = QFileInfo(file).path();
    // The folder of the path as given, before links are followed; skipped when it equals the
    // target's folder.
    const QString linkFolder = QFileInfo(given.absolutePath()).canonicalFilePath();
    for (const QString& reason :
         {problemOf(file, false), problemOf(folder, true),
          linkFolder.isEmpty() || linkFolder == folder ? QString() : problemOf(linkFolder, true)}) {
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

} // namespace moduletrust
