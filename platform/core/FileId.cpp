/*
 * Looks up a path's identity with stat, which follows symlinks, and returns nothing when stat
 * fails.
 */
#include "FileId.h"

namespace sys {

std::optional<FileId> idOf(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0)
        return std::nullopt;
    return idOf(st);
}

} // namespace sys
