#pragma once

#include <QString>
#include <QStringList>

namespace pellory {

// The paths of a file list as the program sends it: one path per line. Lines end in CR LF; a
// lone CR or LF ends one too, and empty lines are dropped.
QStringList splitFileList(const QString& text);

// The list as the program takes it back: each path followed by CR LF.
QString joinFileList(const QStringList& paths);

} // namespace pellory
