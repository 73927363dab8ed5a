/*
 * Builds the parallel source and target lists for the file library's jobs. It drops paths listtext
 * cannot carry and, for copies and moves, files already in the target folder.
 */
#include "filecommands/FileJobLists.h"

#include "list/ListText.h"

#include "FileId.h"
#include "PathBytes.h"

#include <QFileInfo>

FileJobLists FileJobLists::IntoFolder(const QStringList& files, const QString& folder) {
    // "/music" becomes "/music/", so "/a/x.mp3" gets the target "/music/x.mp3"; a folder that
    // already ends in "/" is used as it is.
    const QString into = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    FileJobLists lists;
    for (const QString& file : files) {
        const QString target = into + QFileInfo(file).fileName();
        if (!listtext::carried(file) || !listtext::carried(target))
            continue;
        // Compared by file identity, not by text, so another path to the same file counts as
        // already there. A source whose identity idOf cannot give never matches.
        if (const auto id = sys::idOf(platform::encodePath(file).constData());
            id && id == sys::idOf(platform::encodePath(target).constData())) {
            lists.alreadyThere.append(file);
            continue;
        }
        lists.sources.append(file);
        lists.targets.append(target);
    }
    return lists;
}

FileJobLists FileJobLists::ToDelete(const QStringList& files) {
    FileJobLists lists;
    for (const QString& file : files) {
        if (listtext::carried(file))
            lists.sources.append(file);
    }
    return lists;
}
