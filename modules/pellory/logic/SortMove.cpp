#include "SortMove.h"

#include "ForbiddenChars.h"
#include "SafeRename.h"

#include <QDir>

namespace pellory {

std::optional<QString> sortFolderName(const QString& field, const QString& replacement) {
    QString name = ReplaceForbiddenChars(field, replacement);
    // "Rock " and "Rock." would be folders of their own beside "Rock"; a name of dots only
    // would be the file's own folder or its parent.
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u' ' || name.at(end - 1) == u'.'))
        --end;
    name.truncate(end);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

SortMove moveIntoSubfolder(const QString& path, const QString& folderName) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1) + folderName;
    // A folder that cannot be made (it exists, or a file has its name) shows in the move.
    QDir().mkdir(folder);
    const QString target = folder + u'/' + path.mid(slash + 1);
    return {target, files::moveNoReplace(path, target)};
}

} // namespace pellory
