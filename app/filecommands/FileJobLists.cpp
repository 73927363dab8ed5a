#include "filecommands/FileJobLists.h"

#include <QFileInfo>

FileJobLists FileJobLists::IntoFolder(const QStringList& files, const QString& folder) {
    const QString into = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    FileJobLists lists;
    for (const QString& file : files) {
        const QString target = into + QFileInfo(file).fileName();
        if (!CarriedByFileList(file) || !CarriedByFileList(target))
            continue;
        lists.sources.append(file);
        lists.targets.append(target);
    }
    return lists;
}

FileJobLists FileJobLists::ToDelete(const QStringList& files) {
    FileJobLists lists;
    for (const QString& file : files) {
        if (CarriedByFileList(file))
            lists.sources.append(file);
    }
    return lists;
}

bool CarriedByFileList(const QString& path) {
    return !path.isEmpty() && !path.contains(QLatin1Char('\r')) &&
           !path.contains(QLatin1Char('\n'));
}

QString FileListText(const QStringList& paths) {
    QString text;
    for (const QString& path : paths)
        text += path + QStringLiteral("\r\n");
    return text;
}
