#pragma once

#include <QStringList>

class QMimeData;

// What a drop from the file manager (text/uri-list) brings to the file list.

// Whether the data names at least one local path: only such a drop is offered.
bool OffersLocalPaths(const QMimeData& data);

// The local paths of the drop at which a file (not a folder) exists, in the order the drop
// gives them; anything else is left out without a word.
QStringList DroppedFiles(const QMimeData& data);
