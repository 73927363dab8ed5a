#pragma once

#include "Records.h"

#include <QString>

#include <algorithm>

// The editable fields of the two tags as the tag panel and the save dialog number them: field n
// of ID3v1 is the panel's T1E<n> with change box T1Ch<n>, field n of ID3v2 is T2E<n>/T2Ch<n>.
// Values cross as the texts the panel shows (genres by name, tracks in decimal); the records
// hold CP1250 bytes.
namespace tagfields {

inline constexpr int kTag1Fields = 7;  // Title, Artist, Album, Year, Genre, Comment, Track
inline constexpr int kTag2Fields = 12; // Title ... Encoder, Track, Comment

enum Tag1Field { T1Title = 1, T1Artist, T1Album, T1Year, T1Genre, T1Comment, T1Track };
enum Tag2Field {
    T2Title = 1,
    T2Artist,
    T2Album,
    T2Year,
    T2Genre,
    T2Composer,
    T2OrigArtist,
    T2Copyright,
    T2Url,
    T2Encoder,
    T2Track,
    T2Comment
};

// The genre table's name of a number (a number above 125 gives "Iný").
QString genreName(uint8_t number);
// The number of a genre name (compared ignoring the case of A to Z); an unknown name gives 12.
uint8_t genreNumber(const QString& name);

QString textOf(const uint8_t* chars, size_t length);
size_t encodeInto(uint8_t* chars, size_t room, const QString& value);

// A record's text, decoded from CP1250.
template <size_t N> QString text(const ShortText<N>& field) {
    return textOf(field.Chars, std::min<size_t>(field.Len, N));
}
// Stores at most maxChars characters (never more than the field holds), encoded as CP1250.
template <size_t N> void setText(ShortText<N>& field, const QString& value, size_t maxChars) {
    field.Len = uint8_t(encodeInto(field.Chars, std::min(maxChars, N), value));
}

// The panel's text of field n, as the record holds it.
QString tag1Value(const TTag1Rec& tag, int field);
QString tag2Value(const TTag2Rec& tag, int field);

// Puts the panel's text of field n into the record with the field's limits: ID3v1 texts 30
// characters, year 4, comment 29 (its 30th would fall on the track byte); the genre by name
// (the empty name and an unknown one give 12); the track 0 to 255. ID3v2 texts 255 characters.
void setTag1Value(TTag1Rec& tag, int field, const QString& value);
void setTag2Value(TTag2Rec& tag, int field, const QString& value);

// A new ID3v1 tag: empty texts, genre 12, track 0. A new ID3v2 tag: twelve empty texts.
void clearTag1(TTag1Rec& tag);
void clearTag2(TTag2Rec& tag);

// The ID3v2 track as typed: digits with at most one "/", up to six digits on each side
// ("3/12"), or empty.
bool isTrackText(const QString& value);

} // namespace tagfields
