#include "RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

RenameCalls calls{};

int renameAt2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    return calls.renameAt2 ? calls.renameAt2(fromFolder, from, toFolder, to, flags)
                           : ::renameat2(fromFolder, from, toFolder, to, flags);
}

int linkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return calls.linkAt ? calls.linkAt(fromFolder, from, toFolder, to, flags)
                        : ::linkat(fromFolder, from, toFolder, to, flags);
}

// What a file system answers for a call it does not have.
bool lacking(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

} // namespace

RenameCalls setRenameCalls(RenameCalls replacement) {
    const RenameCalls previous = calls;
    calls = replacement;
    return previous;
}

int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
    if (renameAt2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // EPERM from a rename is a sticky folder or an immutable file, not a missing call.
    if (!lacking(error) || error == EPERM)
        return error;
    // The file system cannot refuse to replace in a rename; a hard link refuses a taken name.
    if (linkAt(fromFolder, from, toFolder, to, 0) != 0)
        return lacking(errno) ? ENOTSUP : errno;
    if (::unlinkat(fromFolder, from, 0) != 0) {
        const int unlinkError = errno;
        ::unlinkat(toFolder, to, 0);
        return unlinkError;
    }
    return 0;
}

int renameUnlessTaken(int fromFolder, const char* from, int toFolder, const char* to) {
    const int error = renameNoReplace(fromFolder, from, toFolder, to);
    if (error != ENOTSUP)
        return error;
    struct stat st {};
    if (::fstatat(toFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

} // namespace sys
