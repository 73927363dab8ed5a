#pragma once

#include <QString>

// The rename command's file work, without a window.

// The path a file renamed to name gets: its folder, name and ".mp3", whatever its extension
// was. Empty when name cannot be a file's name: empty, or holding "/", a NUL (which would cut
// the name short) or a line break (which no notice of changed files can carry).
QString RenamedPath(const QString& path, const QString& name);

// renameat2(2) as RenameNoReplace calls it; tests stand in a file system that lacks
// RENAME_NOREPLACE.
using RenameAtCall = int (*)(int fromFolder, const char* from, int toFolder, const char* to,
                             unsigned flags);

// Gives the file from the name to unless a file of that name exists: renameat2 with
// RENAME_NOREPLACE, or a hard link and an unlink where the file system lacks it. Never
// rename(2), which replaces silently. 0 on success, else errno (EEXIST when to exists).
int RenameNoReplace(const QString& from, const QString& to, RenameAtCall renameAt = nullptr);
