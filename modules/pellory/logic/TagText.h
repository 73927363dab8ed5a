#pragma once

#include "Cp1250.h"
#include "Records.h"

#include <QString>

#include <algorithm>
#include <string>
#include <string_view>

// The texts of the tag records: CP1250 bytes behind a length byte.
namespace pellory {

// The field's bytes; a length above the field's room counts as the room.
template <size_t N> std::string tagBytes(const ShortText<N>& field) {
    return std::string(reinterpret_cast<const char*>(field.Chars), std::min<size_t>(field.Len, N));
}

// Stores bytes, cut to limit and to the field's room.
template <size_t N>
void setTagBytes(ShortText<N>& field, std::string_view bytes, size_t limit = N) {
    const size_t length = std::min({bytes.size(), limit, N});
    std::copy_n(bytes.begin(), length, field.Chars);
    field.Len = static_cast<uint8_t>(length);
}

// A field's text as it goes into a file or folder name: up to its first NUL, so that
// "Artist\0" and "Artist" give one name.
template <size_t N> QString tagText(const ShortText<N>& field) {
    std::string bytes = tagBytes(field);
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return QString::fromStdU16String(cp1250::decode(bytes));
}

} // namespace pellory
