#pragma once

#include <fcntl.h>

// Stands in for the rename that fails when the new name exists: never rename(2), which
// replaces silently.
namespace sys {

// renameat2(2) as renameNoReplace calls it; a test stands in a file system that lacks
// RENAME_NOREPLACE.
using RenameAtCall = int (*)(int fromFolder, const char* from, int toFolder, const char* to,
                             unsigned flags);

// Gives the file from (relative to fromFolder) the name to (relative to toFolder) unless that
// name is taken: renameat2 with RENAME_NOREPLACE, or, where the file system lacks it, a hard
// link under the new name and the old one removed; the old name is never left beside the new
// one. Returns 0 or the errno value of the step that failed (EEXIST when the name is taken).
int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to,
                    RenameAtCall renameAt = nullptr);

// The same with both paths relative to the current folder.
inline int renameNoReplace(const char* from, const char* to) {
    return renameNoReplace(AT_FDCWD, from, AT_FDCWD, to);
}

} // namespace sys
