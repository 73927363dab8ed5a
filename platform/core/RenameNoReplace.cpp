#include "RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace sys {

int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to,
                    RenameAtCall renameAt) {
    const int renamed = renameAt ? renameAt(fromFolder, from, toFolder, to, RENAME_NOREPLACE)
                                 : ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
    if (renamed == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // The file system cannot refuse to replace in a rename; a hard link refuses a taken name.
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0)
        return errno;
    if (::unlinkat(fromFolder, from, 0) != 0) {
        const int unlinkError = errno;
        ::unlinkat(toFolder, to, 0);
        return unlinkError;
    }
    return 0;
}

} // namespace sys
