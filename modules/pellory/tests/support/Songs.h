#pragma once

#include "Records.h"
#include "TagRecords.h"

#include <QString>

// Small MP3 files for the module's tests, tagged through the tag library's core.
namespace songs {

// The tags as texts, and the fields of the records (testsupport/TagRecords.h).
using tagrecords::put;
using tagrecords::Tag1;
using tagrecords::Tag2;
using tagrecords::text;

// A file of audio-like bytes without tags; content makes files tell apart.
void writeMp3(const QString& path, const QByteArray& content = "audio");
QByteArray audioOf(const QString& path);

void writeTag1(const QString& path, const Tag1& tag);
void writeTag2(const QString& path, const Tag2& tag);
// A record as it stands, for texts the editor would never write (a NUL inside).
void writeTag1(const QString& path, const TTag1Rec& tag);

TTag1Rec readTag1(const QString& path);
TTag2Rec readTag2(const QString& path);

} // namespace songs
