#include "list/DroppedFiles.h"

#include "PathBytes.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

bool OffersLocalPaths(const QMimeData& data) {
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

namespace {

// The path's own bytes: toLocalFile() reads the percent-encoded bytes as UTF-8 and loses a name
// in another code page.
QString localPath(const QUrl& url) {
    if (!url.host().isEmpty())
        return url.toLocalFile();
    return platform::decodePath(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace

QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = localPath(url);
        if (platform::isFile(path))
            files.append(path);
    }
    return files;
}
