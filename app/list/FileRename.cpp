/*
 * Derives the path a renamed file gets, refusing names that cannot be a file name.
 */
#include "list/FileRename.h"

QString RenamedPath(const QString& path, const QString& name) {
    for (const QChar refused : {QChar(u'/'), QChar(u'\0'), QChar(u'\r'), QChar(u'\n')}) {
        if (name.contains(refused))
            return {};
    }
    if (name.isEmpty())
        return {};
    // Without any '/', the folder is empty and the result is just the name with ".mp3".
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    return folder + name + QStringLiteral(".mp3");
}
