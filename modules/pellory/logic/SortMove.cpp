#include "SortMove.h"

#include "ForbiddenChars.h"
#include "SafeRename.h"

#include "PathBytes.h"

#include <sys/stat.h>

namespace pellory {

std::optional<QString> sortFolderName(const QString& field, const QString& replacement) {
    const QString name = ReplaceForbiddenChars(field, replacement);
    if (name.isEmpty() || name.count(u'.') == name.size())
        return std::nullopt;
    return name;
}

SortMove moveIntoSubfolder(const QString& path, const QString& folderName) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1) + folderName;
    // A folder that cannot be made (it exists, or a file has its name) shows in the move.
    ::mkdir(platform::encodePath(folder).constData(), 0777);
    const QString target = folder + u'/' + path.mid(slash + 1);
    return {target, files::moveNoReplace(path, target)};
}

} // namespace pellory
