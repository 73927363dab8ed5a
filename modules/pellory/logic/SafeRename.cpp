/*
 * Each function turns a Qt path into native bytes with platform::encodePath and passes them on,
 * returning an optional id or an errno-style code, with 0 for success.
 */
#include "SafeRename.h"

#include "PathBytes.h"
#include "RenameNoReplace.h"

#include <cerrno>
#include <cstdio>

namespace pellory::files {

std::optional<FileId> idOf(const QString& path) {
    return sys::idOf(platform::encodePath(path).constData());
}

int moveNoReplace(const QString& from, const QString& to) {
    return sys::renameUnlessTaken(platform::encodePath(from).constData(),
                                  platform::encodePath(to).constData());
}

int replaceFile(const QString& from, const QString& to) {
    // errno is read in the same expression as the failing rename, before any later call can change
    // it.
    return ::rename(platform::encodePath(from).constData(), platform::encodePath(to).constData()) ==
                   0
               ? 0
               : errno;
}

} // namespace pellory::files
