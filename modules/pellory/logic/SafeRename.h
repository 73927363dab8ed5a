#pragma once

#include "FileId.h"

#include <QString>

#include <optional>

// Moving and replacing files so that no data is lost: nothing is ever deleted first.
namespace pellory::files {

// A file as the file system knows it: two paths with one id are one file.
using FileId = sys::FileId;

// The id of the file a path names, symbolic links followed; nullopt when there is none.
std::optional<FileId> idOf(const QString& path);

// Moves from to to unless to exists (sys::renameUnlessTaken on the paths' native bytes, so that
// it works on file systems without a rename that never replaces). 0 on success, else errno
// (EEXIST when to exists).
int moveNoReplace(const QString& from, const QString& to);

// Puts from in the place of an existing to in one step (rename(2)): to is never missing and
// never half written. 0 on success, else errno.
int replaceFile(const QString& from, const QString& to);

} // namespace pellory::files
