/*
 * Reads what a drag carries: whether any of its URLs is a local path, and which local paths name
 * existing regular files, in the drop's order.
 */
#include "filecommands/DroppedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

bool OffersLocalPaths(const QMimeData& data) {
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Folders and paths that no longer exist are left out.
        if (QFileInfo(path).isFile())
            files.append(path);
    }
    return files;
}
