#include "FileListText.h"

#include <QRegularExpression>

namespace pellory {

QStringList splitFileList(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd, Qt::SkipEmptyParts);
}

QString joinFileList(const QStringList& paths) {
    QString text;
    for (const QString& path : paths)
        text += path + QStringLiteral("\r\n");
    return text;
}

} // namespace pellory
