#pragma once

#include "Records.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Tag records from texts, for the tests of the program and of the batch module: each writes
// them to files through the tag library as it reaches it.
namespace tagrecords {

struct Tag1 {
    QString title{}, artist{}, album{}, year{}, comment{};
    uint8_t track = 0;
    uint8_t genre = 12;
};

struct Tag2 {
    QString title{}, artist{}, album{}, year{}, comment{}, genre{}, composer{}, origArtist{},
        copyright{}, url{}, encoder{}, track{};
};

// Fills a length-prefixed field from text (stored as CP1250, cut to the field's room).
template <size_t N> void put(ShortText<N>& field, const QString& text);
// A length-prefixed field's text, decoded from CP1250; a length above the room counts as the
// room.
template <size_t N> QString text(const ShortText<N>& field);

// The records of the tags. The ID3v1 track shares its byte with the comment's last character:
// it is stored only where the comment leaves it room (fewer than 29 characters).
TTag1Rec record1Of(const Tag1& tag);
TTag2Rec record2Of(const Tag2& tag);

} // namespace tagrecords
