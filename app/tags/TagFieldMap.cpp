/*
 * Converts between the tag panel's field texts and the fixed-size CP1250 text fields of the ID3v1
 * and ID3v2 records. Reading goes through tag1Value and tag2Value, which decode the bytes with
 * textOf and turn the ID3v1 genre byte into a name. Writing goes through setTag1Value and
 * setTag2Value, which encode with encodeInto and cut each text to its field's limit. The ID3v2
 * functions share tag2Slot, so reading and writing use the same field-to-member mapping.
 */
#include "tags/TagFieldMap.h"

#include "Bstr.h"
#include "Cp1250.h"
#include "Ormlet.h"

#include <QRegularExpression>

#include <cstring>

namespace tagfields {

namespace {

constexpr size_t kTag1Text = 30;
constexpr size_t kTag1Year = 4;
constexpr size_t kTag1Comment = 29;
constexpr size_t kTag2Text = 255;
constexpr uint8_t kOtherGenre = 12;

// Any number outside T2Title..T2Comment (1 to 12) gives null, so tag2Value reads it as empty and
// setTag2Value writes nothing.
TTag2Text* tag2Slot(TTag2Rec& tag, int field) {
    switch (field) {
    case T2Title:
        return &tag.Title;
    case T2Artist:
        return &tag.Artist;
    case T2Album:
        return &tag.Album;
    case T2Year:
        return &tag.Year;
    case T2Genre:
        return &tag.Genre;
    case T2Composer:
        return &tag.Composer;
    case T2OrigArtist:
        return &tag.OrigArtist;
    case T2Copyright:
        return &tag.Copyright;
    case T2Url:
        return &tag.Url;
    case T2Encoder:
        return &tag.Encoder;
    case T2Track:
        return &tag.Track;
    case T2Comment:
        return &tag.Comment;
    default:
        return nullptr;
    }
}

} // namespace

// The BSTR that GetGenre fills is copied into the QString before SysFreeString frees it, so the
// result does not depend on it.
QString genreName(uint8_t number) {
    BSTR name = nullptr;
    GetGenre(&name, number);
    const QString result = QString::fromStdU16String(bstr::toU16(name));
    SysFreeString(name);
    return result;
}

uint8_t genreNumber(const QString& name) {
    // The temporary BSTR exists only for the FindGenre call and is freed before the number is
    // returned.
    BSTR text = bstr::fromU16(name.toStdU16String());
    const uint8_t number = FindGenre(text);
    SysFreeString(text);
    return number;
}

QString textOf(const uint8_t* chars, size_t length) {
    return QString::fromStdU16String(
        cp1250::decode(std::string_view(reinterpret_cast<const char*>(chars), length)));
}

// Copies at most room bytes and returns how many it copied, for the caller to store as the length.
// Bytes past that count are left as they were. Example: room 4 and "19999" copy "1999" and return
// 4.
size_t encodeInto(uint8_t* chars, size_t room, const QString& value) {
    // CP1250 has one byte per character, so cutting the bytes cuts the characters.
    const std::string bytes = cp1250::encode(value.toStdU16String());
    const size_t length = std::min(room, bytes.size());
    std::memcpy(chars, bytes.data(), length);
    return length;
}

// Field numbers outside 1 to 7 give an empty text. The track byte is shown in decimal, so a track
// of 0 shows as "0" rather than empty.
QString tag1Value(const TTag1Rec& tag, int field) {
    switch (field) {
    case T1Title:
        return text(tag.Title);
    case T1Artist:
        return text(tag.Artist);
    case T1Album:
        return text(tag.Album);
    case T1Year:
        return text(tag.Year);
    case T1Genre:
        return genreName(tag.Genre);
    case T1Comment:
        return text(tag.Comment);
    case T1Track:
        return QString::number(tag.Track);
    default:
        return {};
    }
}

QString tag2Value(const TTag2Rec& tag, int field) {
    // The const_cast lets reading share tag2Slot with setTag2Value. Nothing is written through the
    // pointer here.
    const TTag2Text* slot = tag2Slot(const_cast<TTag2Rec&>(tag), field);
    return slot ? text(*slot) : QString();
}

void setTag1Value(TTag1Rec& tag, int field, const QString& value) {
    switch (field) {
    case T1Title:
        setText(tag.Title, value, kTag1Text);
        break;
    case T1Artist:
        setText(tag.Artist, value, kTag1Text);
        break;
    case T1Album:
        setText(tag.Album, value, kTag1Text);
        break;
    case T1Year:
        setText(tag.Year, value, kTag1Year);
        break;
    case T1Genre:
        // An empty name stores 12 without a table lookup. Any other name goes through FindGenre.
        tag.Genre = value.isEmpty() ? kOtherGenre : genreNumber(value);
        break;
    case T1Comment:
        setText(tag.Comment, value, kTag1Comment);
        break;
    case T1Track: {
        // One byte: a number the byte cannot hold is not stored as its low bits.
        bool ok = false;
        const int track = value.toInt(&ok);
        // Example: "4" stores 4, while "300", "-1" and "4a" all store 0.
        tag.Track = ok && track >= 0 && track <= 255 ? uint8_t(track) : 0;
        break;
    }
    default:
        break;
    }
}

void setTag2Value(TTag2Rec& tag, int field, const QString& value) {
    if (TTag2Text* slot = tag2Slot(tag, field))
        setText(*slot, value, kTag2Text);
}

void clearTag1(TTag1Rec& tag) {
    // Zeroing the whole record sets every text length and the track to 0. Only the genre is then
    // set apart from 0.
    std::memset(&tag, 0, sizeof tag);
    tag.Genre = kOtherGenre;
}

void clearTag2(TTag2Rec& tag) {
    // Only the lengths are reset. The old bytes stay in Chars, but text() never reads past Len.
    for (TTag2Text& slot : tag.Slots)
        slot.Len = 0;
}

bool isTrackText(const QString& value) {
    // Either side may be empty, so "", "/" and "3/" match as well. Seven digits on one side do
    // not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{0,6}(/[0-9]{0,6})?$"));
    return pattern.match(value).hasMatch();
}

} // namespace tagfields
