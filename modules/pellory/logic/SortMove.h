#pragma once

#include <QString>

#include <optional>

namespace pellory {

// The subfolder a tag field names: the text with the forbidden characters replaced and its
// trailing blanks and full stops removed. None when nothing is left (an empty field, or one of
// blanks and full stops only, which would name the file's own folder or its parent).
std::optional<QString> sortFolderName(const QString& field, const QString& replacement);

// Moves a file into the subfolder of that name in its own folder, creating the subfolder (one
// level) when it is missing. An existing file there is never replaced.
struct SortMove {
    QString target; // the path the file has or would have had
    int error;      // 0 when the file moved, else errno (EEXIST when the target exists)
};
SortMove moveIntoSubfolder(const QString& path, const QString& folderName);

} // namespace pellory
