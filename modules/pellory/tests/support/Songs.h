#pragma once

#include "Records.h"

#include <QString>

// Small MP3 files for the module's tests, tagged through the tag library's core.
namespace songs {

struct Tag1 {
    QString title{}, artist{}, album{}, year{}, comment{};
    uint8_t track = 0;
    uint8_t genre = 12;
};

struct Tag2 {
    QString title{}, artist{}, album{}, year{}, comment{}, genre{}, composer{}, origArtist{},
        copyright{}, url{}, encoder{}, track{};
};

// A file of audio-like bytes without tags; content makes files tell apart.
void writeMp3(const QString& path, const QByteArray& content = "audio");
QByteArray audioOf(const QString& path);

void writeTag1(const QString& path, const Tag1& tag);
void writeTag2(const QString& path, const Tag2& tag);
// A record as it stands, for texts the editor would never write (a NUL inside).
void writeTag1(const QString& path, const TTag1Rec& tag);

TTag1Rec readTag1(const QString& path);
TTag2Rec readTag2(const QString& path);

// A field's text as CP1250 bytes from text, cut to its room.
template <size_t N> void put(ShortText<N>& field, const QString& text);
template <size_t N> QString text(const ShortText<N>& field);

} // namespace songs
