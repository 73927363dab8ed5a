#include "SafeRename.h"

#include "RenameNoReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

namespace pellory::files {

std::optional<FileId> idOf(const QString& path) {
    return sys::idOf(QFile::encodeName(path).constData());
}

int moveNoReplace(const QString& from, const QString& to) {
    return sys::renameNoReplace(QFile::encodeName(from).constData(),
                                QFile::encodeName(to).constData());
}

int replaceFile(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

} // namespace pellory::files
