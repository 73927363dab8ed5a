#pragma once

#include <QString>
#include <QStringList>

// The program's side of the file list text (FileListText.h): the same rules for Qt strings.
namespace listtext {

// Whether a path can travel in a list text: not empty, without CR and LF.
bool carried(const QString& path);
// Each path followed by CR LF; a path that cannot travel is left out.
QString text(const QStringList& paths);

} // namespace listtext
