/*
 * Works out a renamed file's path, and renames without replacing an existing file, falling back to
 * a hard link and an unlink where renameat2 cannot refuse.
 */
#include "filecommands/FileRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString RenamedPath(const QString& path, const QString& name) {
    for (const QChar refused : {QChar(u'/'), QChar(u'\0'), QChar(u'\r'), QChar(u'\n')}) {
        if (name.contains(refused))
            return {};
    }
    if (name.isEmpty())
        return {};
    // "/m/a.ogg" with "b" gives "/m/b.mp3". For a path with no "/", lastIndexOf gives -1, so the
    // folder is empty and the result is "b.mp3".
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    return folder + name + QStringLiteral(".mp3");
}

int RenameNoReplace(const QString& from, const QString& to, RenameAtCall renameAt) {
    if (!renameAt)
        renameAt = [](int fromFolder, const char* source, int toFolder, const char* target,
                      unsigned flags) {
            return ::renameat2(fromFolder, source, toFolder, target, flags);
        };
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameAt(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // Any other error, EEXIST among them, is returned as it is; only these three lead to the link
    // fallback.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // The file system cannot refuse to replace in a rename; a hard link refuses an existing
    // name.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    if (::unlink(source.constData()) != 0) {
        // errno is saved before the clean-up unlink, which can overwrite it. Removing the new link
        // leaves the file under its old name only.
        const int unlinkError = errno;
        ::unlink(target.constData());
        return unlinkError;
    }
    return 0;
}
