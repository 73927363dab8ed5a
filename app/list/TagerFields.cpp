/*
 * Converts fields between the ID3v1 and ID3v2 records for the tag copy and move. Text fields go
 * across as their bytes. ID3v1's genre and track bytes become a genre name and a decimal text in
 * ID3v2, and come back through the genre table and a strict number parse. Each copy walks the
 * ticked items and picks the conversion from the field's ID3v1 place in the field table.
 */
#include "list/TagerFields.h"

#include "list/GenreNames.h"

#include "Cp1250.h"

#include <charconv>

uint8_t Tag1TrackOf(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars reads "3/12" as 3 but stops at the slash, so stop is not end and the result is 0.
    // "-1" parses, as value is a signed int, and the range check below turns it into 0; a number
    // too big for int sets error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return 0;
    return value >= 0 && value <= 255 ? uint8_t(value) : 0;
}

std::string Tag2TrackOf(uint8_t track) {
    return std::to_string(track);
}

std::string Tag2GenreOf(uint8_t genre) {
    // The name is encoded to CP1250 and then cut to TTag2Text::Room bytes, so a long genre name
    // cannot overrun the ID3v2 text.
    std::string text = cp1250::encode(GenreName(genre).toStdU16String());
    if (text.size() > TTag2Text::Room)
        text.resize(TTag2Text::Room);
    return text;
}

uint8_t Tag1GenreOf(std::string_view text) {
    return GenreNumber(QString::fromStdU16String(cp1250::decode(text)));
}

void CopyFields1To2(const TTag1Rec& from, TTag2Rec& to, const TagerItems& items) {
    for (const TagField field : items) {
        // The field table's ID3v1 place decides the conversion; a field with no ID3v1 place is
        // passed over and keeps the target's value.
        switch (specOf(field).tag1) {
        case Tag1Place::Text:
            setTag2Bytes(to, field, tag1Bytes(from, field));
            break;
        case Tag1Place::Genre:
            setTag2Bytes(to, field, Tag2GenreOf(from.Genre));
            break;
        case Tag1Place::Track:
            setTag2Bytes(to, field, Tag2TrackOf(from.Track));
            break;
        case Tag1Place::None:
            break;
        }
    }
    // Every kind is walked here, not only the items, so an ID3v2-only field never keeps what the
    // file's earlier ID3v2 tag held, ticked or not.
    for (int kind = 1; kind <= kFieldCount; ++kind) {
        const TagField field = fieldOfKind(kind);
        if (inTag2(field) && !inTag1(field))
            setTag2Bytes(to, field, {});
    }
}

void CopyFields2To1(const TTag2Rec& from, TTag1Rec& to, const TagerItems& items) {
    for (const TagField field : items) {
        const std::string_view text = tag2Bytes(from, field);
        switch (specOf(field).tag1) {
        case Tag1Place::Text:
            // The comment's room ends before the track byte, so the two never overwrite each
            // other.
            setTag1Bytes(to, field, text);
            break;
        case Tag1Place::Genre:
            to.Genre = Tag1GenreOf(text);
            break;
        case Tag1Place::Track:
            // A track text like "3/12" or "300" gives byte 0 here.
            to.Track = Tag1TrackOf(text);
            break;
        case Tag1Place::None:
            break;
        }
    }
}
