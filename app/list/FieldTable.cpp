/*
 * Maps each of the fourteen list fields onto the ID3v1 and ID3v2 records through kFieldTable. A
 * field resolves to a length-prefixed text slot or to the genre or track byte. The byte accessors
 * read and write CP1250 bytes through those slots, and a write is cut to the field's room. The
 * text accessors decode and encode around the byte accessors. The caption and width arrays are
 * built once from the same table.
 */
#include "list/FieldTable.h"

#include "list/GenreNames.h"

#include "Cp1250.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The genre byte that a cleared ID3v1 tag gets, and the one that an empty genre name stores.
constexpr uint8_t kOtherGenre = 12;

// A length-prefixed text of a record, whatever its room.
struct TextSlot {
    uint8_t* length;
    uint8_t* chars;
    // Reads and writes are both bounded by capacity, so a stored length byte larger than the array
    // never reads past its end.
    size_t capacity; // what the record holds; what a write keeps is the field's room
};

template <size_t N> TextSlot slotOf(ShortText<N>& text) {
    return {&text.Len, text.Chars, N};
}

// The ID3v1 texts are fields of different sizes, so they are found here by field.
TextSlot tag1Slot(TTag1Rec& tag, TagField field) {
    // Genre, track, size, file name and the fields found only in ID3v2 give a null slot, which
    // bytesOf reads as empty and putBytes leaves alone.
    switch (field) {
    case TagField::Title:
        return slotOf(tag.Title);
    case TagField::Artist:
        return slotOf(tag.Artist);
    case TagField::Album:
        return slotOf(tag.Album);
    case TagField::Year:
        return slotOf(tag.Year);
    case TagField::Comment:
        return slotOf(tag.Comment);
    default:
        return {nullptr, nullptr, 0};
    }
}

TTag2Text* tag2Slot(TTag2Rec& tag, TagField field) {
    const int slot = specOf(field).tag2Slot;
    return slot >= 0 ? &tag.Slots[slot] : nullptr;
}

std::string_view bytesOf(const TextSlot& slot) {
    if (!slot.chars)
        return {};
    return {reinterpret_cast<const char*>(slot.chars),
            std::min<size_t>(*slot.length, slot.capacity)};
}

void putBytes(const TextSlot& slot, std::string_view bytes, size_t room) {
    if (!slot.chars)
        return;
    // The smallest of the three wins: a 40-byte title with room 30 keeps its first 30 bytes. The
    // length byte is written even for an empty value, and bytes past it keep their old contents.
    const size_t length = std::min({bytes.size(), room, slot.capacity});
    if (length > 0)
        std::memcpy(slot.chars, bytes.data(), length);
    *slot.length = uint8_t(length);
}

// Decoded straight into the cell: a bulk load decodes a dozen fields per file.
QString decoded(std::string_view bytes) {
    if (bytes.empty())
        return {};
    // One character per byte, so the text's length equals the byte count and it is written in
    // place.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = cp1250::toUnicode(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::string encoded(const QString& value) {
    return cp1250::encode(value.toStdU16String());
}

// Expanded over the indexes 0 to 13 during static initialisation, so TagFieldCaptions[k - 1] holds
// the caption of kind k.
template <size_t... I> std::array<QString, kFieldCount> captions(std::index_sequence<I...>) {
    return {QString::fromUtf16(kFieldTable[I].caption)...};
}

template <size_t... I> constexpr std::array<int, kFieldCount> widths(std::index_sequence<I...>) {
    return {kFieldTable[I].width...};
}

} // namespace

const std::array<QString, kFieldCount> TagFieldCaptions =
    captions(std::make_index_sequence<kFieldCount>());
const std::array<int, kFieldCount> TagFieldWidths = widths(std::make_index_sequence<kFieldCount>());

QString captionOf(TagField field) {
    return TagFieldCaptions[size_t(field) - 1];
}

int TagFieldIndex(const QString& caption) {
    const auto at = std::find(TagFieldCaptions.begin(), TagFieldCaptions.end(), caption);
    // Positions count from 1 to match the kinds, since captionOf subtracts 1.
    return at == TagFieldCaptions.end() ? -1 : int(at - TagFieldCaptions.begin()) + 1;
}

QString tag1Text(const TTag1Rec& tag, TagField field) {
    switch (specOf(field).tag1) {
    case Tag1Place::Text:
        return decoded(tag1Bytes(tag, field));
    case Tag1Place::Genre:
        return GenreName(tag.Genre);
    case Tag1Place::Track:
        return QString::number(tag.Track);
    case Tag1Place::None:
        break;
    }
    return {};
}

QString tag2Text(const TTag2Rec& tag, TagField field) {
    return decoded(tag2Bytes(tag, field));
}

void setTag1Text(TTag1Rec& tag, TagField field, const QString& value) {
    switch (specOf(field).tag1) {
    case Tag1Place::Text:
        setTag1Bytes(tag, field, encoded(value));
        break;
    case Tag1Place::Genre:
        tag.Genre = value.isEmpty() ? kOtherGenre : GenreNumber(value);
        break;
    case Tag1Place::Track: {
        // One byte: a number it cannot hold is not stored as its low bits.
        bool ok = false;
        const int track = value.toInt(&ok);
        // Examples: "7" stores 7, while "256", "-1" or "abc" each store 0.
        tag.Track = ok && track >= 0 && track <= 255 ? uint8_t(track) : 0;
        break;
    }
    case Tag1Place::None:
        break;
    }
}

void setTag2Text(TTag2Rec& tag, TagField field, const QString& value) {
    setTag2Bytes(tag, field, encoded(value));
}

std::string_view tag1Bytes(const TTag1Rec& tag, TagField field) {
    // The cast only lets the read share tag1Slot; the slot is read here, never written.
    return bytesOf(tag1Slot(const_cast<TTag1Rec&>(tag), field));
}

std::string_view tag2Bytes(const TTag2Rec& tag, TagField field) {
    TTag2Text* slot = tag2Slot(const_cast<TTag2Rec&>(tag), field);
    return slot ? bytesOf(slotOf(*slot)) : std::string_view();
}

void setTag1Bytes(TTag1Rec& tag, TagField field, std::string_view bytes) {
    putBytes(tag1Slot(tag, field), bytes, specOf(field).tag1Room);
}

void setTag2Bytes(TTag2Rec& tag, TagField field, std::string_view bytes) {
    if (TTag2Text* slot = tag2Slot(tag, field))
        putBytes(slotOf(*slot), bytes, TTag2Text::Room);
}

void clearTag1(TTag1Rec& tag) {
    // Zeroing the whole record empties every text length and sets track 0 before the genre is set.
    std::memset(&tag, 0, sizeof tag);
    tag.Genre = kOtherGenre;
}

void clearTag2(TTag2Rec& tag) {
    // Only the lengths are reset; old characters stay in the slots, but bytesOf reads no further
    // than Len.
    for (TTag2Text& slot : tag.Slots)
        slot.Len = 0;
}
