/*
 * Turns one ID3v2 text into CP1250 bytes. decodeText picks a decoder by the encoding byte, and
 * each decoder walks its input up to the first NUL, handing every character to Output. Output
 * converts the character and drops what does not fit, while the walk goes on. The consumed count
 * still covers the whole text, so a caller can find the field after it even with no room, as the
 * writer's urlHead does with a null output.
 */
#include "TextDecoder.h"

#include "Cp1250.h"

namespace ormlet {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

class Output {
public:
    Output(uint8_t* out, size_t room) : out_(out), room_(room) {}
    // Bytes past room are dropped, and length_ stops at room, so length() counts only what was
    // written.
    void put(uint8_t byte) {
        if (length_ < room_)
            out_[length_++] = byte;
    }
    void putUnicode(char32_t c) {
        if (c == kByteOrderMark)
            return;
        // Code points above 0xFFFF have no CP1250 form and become '?'.
        put(c > 0xFFFF ? uint8_t('?') : cp1250::fromUnicode(char16_t(c)));
    }
    size_t length() const { return length_; }

private:
    uint8_t* out_;
    size_t room_;
    size_t length_ = 0;
};

DecodedText decodeLatin(const uint8_t* data, size_t size, Output& out) {
    size_t i = 0;
    for (; i < size && data[i] != 0; ++i)
        out.put(data[i]);
    // The NUL counts as consumed; with no NUL every byte is consumed. Example: "ab\0c" gives
    // length 2, consumed 3.
    return {out.length(), i < size ? i + 1 : size};
}

DecodedText decodeUtf8(const uint8_t* data, size_t size, Output& out) {
    // The smallest code point of each sequence length; a smaller one is an over-long form.
    static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = data[i];
        const size_t extra = lead >= 0xF0 && lead < 0xF8   ? 3
                             : lead >= 0xE0 && lead < 0xF0 ? 2
                             : lead >= 0xC0 && lead < 0xE0 ? 1
                                                           : 0;
        // Example: lead 0xE2 has two extra bytes and keeps its low four bits (0x3F >> 2 = 0x0F). A
        // stray continuation byte, or a lead of 0xF8 and above, gets extra 0 and so counts as
        // incomplete.
        char32_t c = lead < 0x80 ? lead : lead & (0x3F >> extra);
        bool complete = lead < 0x80 || extra > 0;
        size_t j = 1;
        for (; complete && j <= extra; ++j) {
            // A missing or wrong continuation byte stops the sequence at j. Only the bytes before
            // it are skipped, so the offending byte starts the next character.
            if (i + j >= size || (data[i + j] & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            c = (c << 6) | (data[i + j] & 0x3F);
        }
        // A NUL ends the text in whatever form it comes, so none lands in a slot.
        if (complete && c == 0)
            return {out.length(), i + j};
        const bool valid =
            complete && c >= kSmallest[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out.putUnicode(valid ? c : U'?');
        i += complete ? extra + 1 : j;
    }
    return {out.length(), size};
}

DecodedText decodeUtf16(const uint8_t* data, size_t size, bool bigEndian, Output& out) {
    size_t i = 0;
    // A byte order mark overrides the endianness asked for. It is then read as U+FEFF, which
    // putUnicode drops.
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        bigEndian = false;
    else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        bigEndian = true;
    // An odd trailing byte is never read but counts as consumed.
    for (; i + 1 < size; i += 2) {
        const char16_t unit =
            bigEndian ? char16_t(data[i] << 8 | data[i + 1]) : char16_t(data[i + 1] << 8 | data[i]);
        if (unit == 0)
            return {out.length(), i + 2};
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A high surrogate followed by a low one is stepped over as a pair and written as one '?'.
        // An unpaired surrogate also gives '?'.
        if (high && i + 3 < size) {
            const char16_t low = bigEndian ? char16_t(data[i + 2] << 8 | data[i + 3])
                                           : char16_t(data[i + 3] << 8 | data[i + 2]);
            if (low >= 0xDC00 && low <= 0xDFFF)
                i += 2;
        }
        out.putUnicode(unit >= 0xD800 && unit <= 0xDFFF ? U'?' : char32_t(unit));
    }
    return {out.length(), size};
}

} // namespace

DecodedText decodeText(uint8_t encoding, const uint8_t* data, size_t size, uint8_t* out,
                       size_t room) {
    Output output(out, room);
    switch (encoding) {
    case kUtf16Bom:
        // Without a byte order mark the common little-endian form is assumed.
        return decodeUtf16(data, size, false, output);
    case kUtf16BE:
        return decodeUtf16(data, size, true, output);
    case kUtf8:
        return decodeUtf8(data, size, output);
    default:
        return decodeLatin(data, size, output);
    }
}

} // namespace ormlet
