/*
 * Adapts the shared file list text rules to Qt strings by converting each path to UTF-16 and
 * converting the resulting text back.
 */
#include "list/ListText.h"

#include "FileListText.h"

namespace listtext {

bool carried(const QString& path) {
    return filelist::carried(path.toStdU16String());
}

QString text(const QStringList& paths) {
    std::vector<std::u16string> wide;
    wide.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        wide.push_back(path.toStdU16String());
    return QString::fromStdU16String(filelist::text(wide));
}

} // namespace listtext
