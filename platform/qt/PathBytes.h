#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The program's paths as QString over the reversible pair of FileName.h. Qt's own file classes
// re-encode a name as UTF-8 and turn an escaped byte into U+FFFD, so a path that may hold one
// is tested and opened through its bytes, never through QFile or QFileInfo.
namespace platform {

QString decodePath(const QByteArray& bytes);
QString decodePath(const std::string& bytes);
QByteArray encodePath(const QString& path);

// The path as shown in a window: escaped bytes read as their CP1250 characters.
QString shownPath(const QString& path);

// stat(2) of the path's bytes, following symbolic links as QFileInfo does.
bool pathExists(const QString& path);
bool isFile(const QString& path);
bool isDir(const QString& path);

} // namespace platform
