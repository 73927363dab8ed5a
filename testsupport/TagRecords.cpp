/*
 * Builds the ID3v1 and ID3v2 record structs from Qt strings for tests. Each text field is encoded
 * to CP1250 and copied into a length-prefixed fixed-room field, and read back the same way.
 * putShared fills the five fields both records have, and record1Of and record2Of add each record's
 * own fields on top of a zeroed record.
 */
#include "TagRecords.h"

#include "Cp1250.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tagrecords {

template <size_t N> void put(ShortText<N>& field, const QString& text) {
    const std::string bytes = cp1250::encode(text.toStdU16String());
    // Encoding happens before cutting, so the limit is in bytes: a 40-byte title in a
    // ShortText<30> keeps Len 30 and its first 30 bytes.
    field.Len = uint8_t(std::min(N, bytes.size()));
    std::memcpy(field.Chars, bytes.data(), field.Len);
}

template <size_t N> QString text(const ShortText<N>& field) {
    // The min keeps decoding inside Chars even when Len claims more than the room.
    return QString::fromStdU16String(cp1250::decode(std::string_view(
        reinterpret_cast<const char*>(field.Chars), std::min<size_t>(field.Len, N))));
}

// The templates are defined here, so only these three sizes are instantiated; a field of another
// size would not link.
template void put(ShortText<4>&, const QString&);
template void put(ShortText<30>&, const QString&);
template void put(ShortText<255>&, const QString&);
template QString text(const ShortText<4>&);
template QString text(const ShortText<30>&);
template QString text(const ShortText<255>&);

namespace {

// The fields both tags have.
template <typename Record, typename Tag> void putShared(Record& record, const Tag& tag) {
    put(record.Title, tag.title);
    put(record.Artist, tag.artist);
    put(record.Album, tag.album);
    put(record.Year, tag.year);
    put(record.Comment, tag.comment);
}

} // namespace

TTag1Rec record1Of(const Tag1& tag) {
    TTag1Rec record;
    // Zeroing first leaves the unused characters and any padding at zero, so two records of equal
    // tags compare equal byte by byte.
    std::memset(&record, 0, sizeof record);
    putShared(record, tag);
    // size() counts UTF-16 units of the text, not encoded bytes: a 28-character comment keeps the
    // track, a 29-character one leaves it at 0.
    if (tag.comment.size() < 29)
        record.Track = tag.track;
    record.Genre = tag.genre;
    return record;
}

TTag2Rec record2Of(const Tag2& tag) {
    TTag2Rec record;
    std::memset(&record, 0, sizeof record);
    putShared(record, tag);
    put(record.Genre, tag.genre);
    put(record.Composer, tag.composer);
    put(record.OrigArtist, tag.origArtist);
    put(record.Copyright, tag.copyright);
    put(record.Url, tag.url);
    put(record.Encoder, tag.encoder);
    put(record.Track, tag.track);
    return record;
}

} // namespace tagrecords
