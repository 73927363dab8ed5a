#include "SafeRename.h"

#include "RenameNoReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace pellory::files {

std::optional<FileId> idOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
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
