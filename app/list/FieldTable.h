#pragma once

#include "Records.h"

#include <QString>

#include <array>
#include <string_view>

// The fourteen fields a list line can show, and where each lies in the two tag records: the
// one table the list, the column table, the tag panel, the save and the tag copy work from.

// A field's number is its column kind: the position, from 1, of its caption in
// TagFieldCaptions, as the column table "Config.cfg" stores it.
enum class TagField : int {
    Title = 1,
    Artist,
    Album,
    Comment,
    Year,
    Genre,
    Composer,
    OrigArtist,
    Copyright,
    Url,
    Encoder,
    Track,
    Size,
    FileName,
};
inline constexpr int kFieldCount = 14;

// How a field lies in the ID3v1 record.
enum class Tag1Place {
    None,  // ID3v1 has no such field
    Text,  // a length-prefixed CP1250 text
    Genre, // the genre byte, shown by its name
    Track, // the track byte, shown in decimal
};

struct FieldSpec {
    const char16_t* caption;
    int width; // default column width in pixels
    Tag1Place tag1;
    // The characters ID3v1 keeps of a text: 30, the year 4, the comment 29 (its 30th would fall
    // on the track byte).
    size_t tag1Room;
    // The field's slot in TTag2Rec::Slots, -1 when ID3v2 has none (size, file name). Every
    // ID3v2 text keeps TTag2Text::Room characters.
    int tag2Slot;
};

inline constexpr std::array<FieldSpec, kFieldCount> kFieldTable = {{
    {u"Názov skladby", 150, Tag1Place::Text, 30, 11},
    {u"Interpret", 100, Tag1Place::Text, 30, 10},
    {u"Album", 100, Tag1Place::Text, 30, 9},
    {u"Komentár", 150, Tag1Place::Text, 29, 7},
    {u"Rok", 40, Tag1Place::Text, 4, 8},
    {u"Žáner", 50, Tag1Place::Genre, 0, 6},
    {u"Autor", 60, Tag1Place::None, 0, 5},
    {u"Pôvodný interpret", 100, Tag1Place::None, 0, 4},
    {u"Autorské práva", 50, Tag1Place::None, 0, 3},
    {u"URL", 100, Tag1Place::None, 0, 2},
    {u"Encoder", 40, Tag1Place::None, 0, 1},
    {u"Číslo stopy", 40, Tag1Place::Track, 0, 0},
    {u"Veľkosť", 70, Tag1Place::None, 0, -1},
    {u"Názov súboru", 300, Tag1Place::None, 0, -1},
}};

constexpr const FieldSpec& specOf(TagField field) {
    return kFieldTable[size_t(field) - 1];
}
constexpr TagField fieldOfKind(int kind) {
    return TagField(kind);
}
constexpr bool inTag1(TagField field) {
    return specOf(field).tag1 != Tag1Place::None;
}
constexpr bool inTag2(TagField field) {
    return specOf(field).tag2Slot >= 0;
}

// The fourteen column captions by kind - 1, and the default widths.
extern const std::array<QString, kFieldCount> TagFieldCaptions;
extern const std::array<int, kFieldCount> TagFieldWidths;

QString captionOf(TagField field);
// The kind (1 to 14) of a column caption, compared exactly; -1 when it is none of the fourteen.
int TagFieldIndex(const QString& caption);

// A field's value as the list and the tag panel show it: texts decoded from CP1250, the ID3v1
// genre by its name and the track in decimal. Empty for a field the tag lacks.
QString tag1Text(const TTag1Rec& tag, TagField field);
QString tag2Text(const TTag2Rec& tag, TagField field);
// Puts a shown value back with the field's room: ID3v1 genres by name (the empty name and an
// unknown one give 12), ID3v1 tracks from 0 to 255 (anything else gives 0). A field the tag
// lacks is left alone.
void setTag1Text(TTag1Rec& tag, TagField field, const QString& value);
void setTag2Text(TTag2Rec& tag, TagField field, const QString& value);

// A text field's CP1250 bytes as stored (ID3v1 texts and every ID3v2 field), for copies that
// must not go through a decoding; the setters cut to the field's room.
std::string_view tag1Bytes(const TTag1Rec& tag, TagField field);
std::string_view tag2Bytes(const TTag2Rec& tag, TagField field);
void setTag1Bytes(TTag1Rec& tag, TagField field, std::string_view bytes);
void setTag2Bytes(TTag2Rec& tag, TagField field, std::string_view bytes);

// A new ID3v1 tag: empty texts, genre 12, track 0. A new ID3v2 tag: twelve empty texts.
void clearTag1(TTag1Rec& tag);
void clearTag2(TTag2Rec& tag);
