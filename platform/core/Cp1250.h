#pragma once

#include <string>
#include <string_view>

// Code page 1250, the 8-bit text of tags, genre names and the records that cross deliverables.
// One fixed table: no locale or iconv decides how a tag reads.
namespace cp1250 {

char16_t toUnicode(unsigned char byte);
// The CP1250 byte of a character, or '?' for one the code page cannot hold.
unsigned char fromUnicode(char16_t unit);

std::u16string decode(std::string_view bytes);
// Characters outside the code page (surrogate pairs included) become a single '?'.
std::string encode(std::u16string_view text);

} // namespace cp1250
