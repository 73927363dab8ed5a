#pragma once

#include <string>
#include <string_view>

// A Linux file name is bytes; the program holds it as UTF-16. The pair below turns any bytes
// into text and back without loss: valid UTF-8 decodes as usual, and each byte of an invalid
// sequence becomes one lone surrogate U+DC80 + (byte - 0x80), which encode turns back into the
// same byte. So a name written in another code page ("\xE8ierna.mp3" from a CP1250 disk) can be
// listed, handed on and opened again.
namespace filename {

std::u16string decode(std::string_view bytes);
// Lone surrogates outside U+DC80..U+DCFF, which no decoded name holds, become U+FFFD.
std::string encode(std::u16string_view text);

// The name as the user reads it: each escaped byte shown as its CP1250 character, the code
// page of the names such disks carry. Only for showing; the path keeps its bytes.
std::u16string shown(std::u16string_view text);

} // namespace filename
