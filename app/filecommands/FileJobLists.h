#pragma once

#include <QString>
#include <QStringList>

// The two parallel lists a copy, move or delete job of the file library takes: line i of the
// targets is where line i of the sources goes (a delete has no targets).
struct FileJobLists {
    QStringList sources;
    QStringList targets;
    // Files left out because their target is the file itself: they are in the folder already.
    QStringList alreadyThere;

    // The files into a folder ("/" added when it lacks one), each under its own name. Paths
    // the list text cannot carry are left out (listtext::carried), and so are files whose
    // target is the file itself, by any path (alreadyThere).
    static FileJobLists IntoFolder(const QStringList& files, const QString& folder);
    static FileJobLists ToDelete(const QStringList& files);
};
