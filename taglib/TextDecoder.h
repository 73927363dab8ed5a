#pragma once

#include <cstddef>
#include <cstdint>

namespace ormlet {

// The text encodings of an ID3v2 frame.
enum TextEncoding : uint8_t { kLatin = 0, kUtf16Bom = 1, kUtf16BE = 2, kUtf8 = 3 };

struct DecodedText {
    size_t length;   // CP1250 characters written to the output
    size_t consumed; // input bytes up to and including the terminator (all when there is none)
};

// Decodes one text of a frame body to CP1250, up to its first NUL (a two-byte NUL for the
// UTF-16 forms; in UTF-8 also an over-long form of it). Encoding 0 and unknown encodings are
// CP1250 bytes as they stand; a character CP1250 cannot hold, and a sequence that is not
// UTF-8 (over-long, a surrogate, beyond Unicode, cut short), becomes '?'; byte order marks
// are dropped. At most room characters are
// written, but the whole text is consumed, so what follows it can be found.
DecodedText decodeText(uint8_t encoding, const uint8_t* data, size_t size, uint8_t* out,
                       size_t room);

} // namespace ormlet
