#pragma once

#include "Records.h"

#include <QString>
#include <QStringList>

// The program's call-back functions as the module uses them. They are bound when the module is
// loaded (docs/modules.md), so every tag read and write of the module goes through the one tag
// library of the program's process.
namespace pellory::host {

TTagStatus readTag1(const QString& path, TTag1Rec& tag);
TTagStatus writeTag1(const QString& path, TTag1Rec& tag);
TTagStatus readTag2(const QString& path, TTag2Rec& tag);
TTagStatus writeTag2(const QString& path, TTag2Rec& tag);

// The name of an ID3v1 genre number.
QString genreName(uint8_t number);

// Tells the program which files changed: newNames holds the new path of each of the first
// files that got one; the files after them are re-read.
void reportFiles(const QStringList& files, const QStringList& newNames);

} // namespace pellory::host
