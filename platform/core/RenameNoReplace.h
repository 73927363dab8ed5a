#pragma once

#include <fcntl.h>

// Stands in for the rename that fails when the new name exists: never rename(2), which
// replaces silently.
namespace sys {

// renameat2(2) and linkat(2) as the renames below call them; tests stand in file systems that
// lack RENAME_NOREPLACE, hard links or both.
struct RenameCalls {
    int (*renameAt2)(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
    int (*linkAt)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
};

// Puts calls in place for the whole process (null members: the system's); returns the ones
// that were in place.
RenameCalls setRenameCalls(RenameCalls calls);

// Gives the file from (relative to fromFolder) the name to (relative to toFolder) unless that
// name is taken: renameat2 with RENAME_NOREPLACE, or, where the file system lacks it, a hard
// link under the new name and the old one removed; the old name is never left beside the new
// one. Returns 0 or the errno value of the step that failed (EEXIST when the name is taken),
// ENOTSUP when the file system can do neither (FUSE exFAT, phones, network shares).
int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to);

// The same with both paths relative to the current folder.
inline int renameNoReplace(const char* from, const char* to) {
    return renameNoReplace(AT_FDCWD, from, AT_FDCWD, to);
}

// renameNoReplace, and where the file system can do neither, a look at the new name right
// before a plain rename: only a file that appears in between is replaced, a gap such a file
// system leaves to every program.
int renameUnlessTaken(int fromFolder, const char* from, int toFolder, const char* to);
inline int renameUnlessTaken(const char* from, const char* to) {
    return renameUnlessTaken(AT_FDCWD, from, AT_FDCWD, to);
}

} // namespace sys
