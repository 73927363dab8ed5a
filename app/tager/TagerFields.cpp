/*
 * Converts tag fields between the one-byte-per-field ID3v1 record and the text fields of the ID3v2
 * record. The two copy functions move only the fields the item set selects: text goes across as
 * raw bytes and is cut to fit, while track and genre are turned between a number and text. Genre
 * names come from the genre library through a BSTR that is built or freed around each call,
 * converted between Windows-1250 bytes and UTF-16.
 */
#include "tager/TagerFields.h"

#include "Bstr.h"
#include "Cp1250.h"
#include "Ormlet.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Len is clamped to N, so a length byte larger than the buffer never makes the view read past
// Chars.
template <size_t N> std::string_view bytesOf(const ShortText<N>& text) {
    return {reinterpret_cast<const char*>(text.Chars), std::min<size_t>(text.Len, N)};
}

// Copies at most the smallest of the source size, the caller's limit and the buffer size N; longer
// input is cut silently, never rejected.
template <size_t N> void assign(ShortText<N>& target, std::string_view bytes, size_t limit = N) {
    const size_t length = std::min({bytes.size(), limit, N});
    std::memcpy(target.Chars, bytes.data(), length);
    target.Len = uint8_t(length);
}

} // namespace

// Only a whole decimal number in 0..255 counts: "7" gives 7, while "", "3/12" (parsing stops at
// '/'), "abc" and "300" all give 0.
uint8_t Tag1TrackOf(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return 0;
    return value >= 0 && value <= 255 ? uint8_t(value) : 0;
}

std::string Tag2TrackOf(uint8_t track) {
    return std::to_string(track);
}

// GetGenre fills a BSTR that is freed here after the text is converted; the Windows-1250 result is
// cut to the room of an ID3v2 text field.
std::string Tag2GenreOf(uint8_t genre) {
    BSTR name = nullptr;
    GetGenre(&name, genre);
    std::string text = cp1250::encode(bstr::toU16(name));
    SysFreeString(name);
    if (text.size() > TTag2Text::Room)
        text.resize(TTag2Text::Room);
    return text;
}

uint8_t Tag1GenreOf(std::string_view text) {
    // The library takes a system wide string: its length lies before the text.
    BSTR name = bstr::fromU16(cp1250::decode(text));
    const uint8_t genre = FindGenre(name);
    SysFreeString(name);
    return genre;
}

void CopyFields1To2(const TTag1Rec& from, TTag2Rec& to, const TagerItems& items) {
    if (items[tiTitle])
        assign(to.Title, bytesOf(from.Title));
    if (items[tiArtist])
        assign(to.Artist, bytesOf(from.Artist));
    if (items[tiAlbum])
        assign(to.Album, bytesOf(from.Album));
    if (items[tiYear])
        assign(to.Year, bytesOf(from.Year));
    if (items[tiGenre])
        assign(to.Genre, Tag2GenreOf(from.Genre));
    if (items[tiTrack])
        assign(to.Track, Tag2TrackOf(from.Track));
    if (items[tiComment])
        assign(to.Comment, bytesOf(from.Comment));
    // These five ID3v2 fields have no ID3v1 counterpart, so they are emptied on every copy,
    // whatever the item set selects.
    for (TTag2Text* field : {&to.Encoder, &to.Url, &to.Copyright, &to.OrigArtist, &to.Composer})
        field->Len = 0;
}

void CopyFields2To1(const TTag2Rec& from, TTag1Rec& to, const TagerItems& items) {
    if (items[tiTitle])
        assign(to.Title, bytesOf(from.Title), kTag1TitleRoom);
    if (items[tiArtist])
        assign(to.Artist, bytesOf(from.Artist), kTag1TitleRoom);
    if (items[tiAlbum])
        assign(to.Album, bytesOf(from.Album), kTag1TitleRoom);
    if (items[tiYear])
        assign(to.Year, bytesOf(from.Year), kTag1YearRoom);
    if (items[tiGenre])
        to.Genre = Tag1GenreOf(bytesOf(from.Genre));
    // The comment is cut before the track byte, so the two never overwrite each other.
    if (items[tiComment])
        assign(to.Comment, bytesOf(from.Comment), kTag1CommentRoom);
    if (items[tiTrack])
        to.Track = Tag1TrackOf(bytesOf(from.Track));
}
