#pragma once

#include "Records.h"

#include <QString>

// Small MP3 files for window tests, their tags written through the tag library itself.
namespace tagfiles {

// A file of `bytes` bytes of MPEG frame data, no tags.
void writeMp3(const QString& path, int bytes = 4096);

// Fills a length-prefixed field from text (stored as CP1250, cut to the field's room).
template <size_t N> void put(ShortText<N>& field, const QString& text);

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

} // namespace tagfiles
