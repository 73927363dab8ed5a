#pragma once

#include "list/FieldTable.h"

#include "Records.h"
#include "TagRecords.h"

#include <QString>

#include <map>

// Small MP3 files for window tests, their tags written and read through the tag library itself,
// with field mappings of their own, so that a test never checks the program against itself.
namespace tagfiles {

// A whole file by its path's bytes (platform/qt/PathBytes.h), so that a test can name files that
// are not UTF-8; the read gives "<missing>" for a file that cannot be read.
void writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);

// A file of `bytes` bytes of MPEG frame data, no tags.
void writeMp3(const QString& path, int bytes = 4096);

// Gives the file a second name: a symbolic link to it, or a second hard link. Whether it was
// made.
enum class SecondName { Symlink, HardLink };
bool addSecondName(const QString& file, const QString& name, SecondName kind);

// The tags as texts, and the fields of the records (testsupport/TagRecords.h).
using tagrecords::put;
using tagrecords::Tag1;
using tagrecords::Tag2;
using tagrecords::text;

// The tag library's genre table.
QString genreName(uint8_t number);
uint8_t genreNumber(const QString& name);

// Write the tag with SetTAG1 / SetTAG2; the test fails when the library refuses.
void writeTag1(const QString& path, const Tag1& tag);
void writeTag2(const QString& path, const Tag2& tag);

// An ID3v2 tag that this program does not write over, put in front of the file's audio, as
// other tools leave it: version 2.4 written by mutagen (the default of many taggers) with a
// title; version 2.2, which mutagen does not write, by hand; a version 2.3 tag whose only frame
// runs past the tag's end (read as far as it goes, refused by the writer). The test fails when
// the tag cannot be written.
enum class ForeignTag { Mutagen24, Version22, Damaged };
void writeForeignTag(const QString& path, ForeignTag tag);

// A tag as the tag panel shows it: the text of each field (the ID3v1 genre by its name, the
// track in decimal). A field left out is empty (ID3v1: genre 12, track 0).
using Fields = std::map<TagField, QString>;
Tag1 tag1Of(const Fields& fields);
Tag2 tag2Of(const Fields& fields);
// Every field the tag has, read back from its record.
Fields fieldsOf(const TTag1Rec& tag);
Fields fieldsOf(const TTag2Rec& tag);

} // namespace tagfiles
