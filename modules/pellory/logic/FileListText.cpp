#include "FileListText.h"

namespace pellory {

QStringList splitFileList(const QString& text) {
    // Split by hand: a regular expression matches nothing in a text that holds the lone
    // surrogates of a name that is not UTF-8.
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString joinFileList(const QStringList& paths) {
    QString text;
    for (const QString& path : paths)
        text += path + QStringLiteral("\r\n");
    return text;
}

} // namespace pellory
