#pragma once

#include "list/FieldTable.h"

#include "Records.h"

#include <QString>

#include <map>

// Small MP3 files for window tests, their tags written and read through the tag library itself,
// with field mappings of their own, so that a test never checks the program against itself.
namespace tagfiles {

// A file of `bytes` bytes of MPEG frame data, no tags.
void writeMp3(const QString& path, int bytes = 4096);

// Fills a length-prefixed field from text (stored as CP1250, cut to the field's room).
template <size_t N> void put(ShortText<N>& field, const QString& text);
// A length-prefixed field's text, decoded from CP1250.
template <size_t N> QString text(const ShortText<N>& field);

// The tag library's genre table.
QString genreName(uint8_t number);
uint8_t genreNumber(const QString& name);

struct Tag1 {
    QString title, artist, album, year, comment;
    uint8_t track = 0;
    uint8_t genre = 12;
};

struct Tag2 {
    QString title, artist, album, year, comment, genre, composer, origArtist, copyright, url,
        encoder, track;
};

// Write the tag with SetTAG1 / SetTAG2; the test fails when the library refuses.
void writeTag1(const QString& path, const Tag1& tag);
void writeTag2(const QString& path, const Tag2& tag);

// A tag as the tag panel shows it: the text of each field (the ID3v1 genre by its name, the
// track in decimal). A field left out is empty (ID3v1: genre 12, track 0).
using Fields = std::map<TagField, QString>;
Tag1 tag1Of(const Fields& fields);
Tag2 tag2Of(const Fields& fields);
// Every field the tag has, read back from its record.
Fields fieldsOf(const TTag1Rec& tag);
Fields fieldsOf(const TTag2Rec& tag);

} // namespace tagfiles
