#pragma once

#include <QString>

// The rename command's new name; the list session renames the file
// (ListSession::renameFile).

// The path a file renamed to name gets: its folder, name and ".mp3", whatever its extension
// was. Empty when name cannot be a file's name: empty, or holding "/", a NUL (which would cut
// the name short) or a line break (which no notice of changed files can carry).
QString RenamedPath(const QString& path, const QString& name);
