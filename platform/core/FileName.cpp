/*
 * Converts between file-name bytes and UTF-16 without loss. decode takes each valid UTF-8 sequence
 * as its character and each byte of an invalid one as one escaped unit, and encode reverses both.
 * sequenceLength decides validity byte by byte, appendUtf8 writes code points, and isPairAt keeps
 * real surrogate pairs apart from escaped bytes.
 */
#include "FileName.h"

#include "Cp1250.h"

namespace filename {

namespace {

// Adding a byte of 0x80..0xFF gives U+DC80..U+DCFF; bytes below 0x80 are always valid UTF-8 and
// are never escaped.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscaped(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// A high surrogate followed by a low one: one character past U+FFFF, never an escaped byte.
bool isPairAt(std::u16string_view text, size_t i) {
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the valid UTF-8 sequence at the start of bytes, 0 when it is not one. Over-long
// forms, encoded surrogates and code points past U+10FFFF are not valid.
size_t sequenceLength(std::string_view bytes) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start over-long two-byte forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 or more, or the form is over-long; after ED it stops
        // at 9F, because ED A0..BF would encode U+D800..U+DFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be 90 or more, or the form is over-long; after F4 it stops
        // at 8F, because past that the code point exceeds U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size check comes first, so a sequence cut off at the end is never read past the end. The
    // second byte has the lead's own range, and later bytes have the plain continuation range.
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
    }
    return length;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

std::u16string decode(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = sequenceLength(bytes.substr(i));
        if (length == 0) {
            // Example: 0xE8 followed by 'i' starts no valid sequence and becomes U+DCE8.
            text += char16_t(kEscapeBase + lead);
            ++i;
            continue;
        }
        // 0x7F >> length keeps the payload bits of the lead: 5 for two bytes, 4 for three, 3 for
        // four. For C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        // U+1F600 becomes D83D DE00: 0xF600 >> 10 = 0x3D and 0xF600 & 0x3FF = 0x200.
        if (code >= 0x10000) {
            code -= 0x10000;
            text += char16_t(0xD800 + (code >> 10));
            text += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            text += char16_t(code);
        }
        i += length;
    }
    return text;
}

std::string encode(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Checked before isEscaped, because the low half of a pair may lie in U+DC80..U+DCFF and
        // must not become a raw byte.
        if (isPairAt(text, i)) {
            appendUtf8(bytes, 0x10000 + ((char32_t(unit - 0xD800) << 10) | (text[i + 1] - 0xDC00)));
            ++i;
        } else if (isEscaped(unit)) {
            // U+DCE8 - 0xDC00 = 0xE8, the byte that decode saw.
            bytes += char(unit - kEscapeBase);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Any other lone surrogate has no UTF-8 form.
            appendUtf8(bytes, 0xFFFD);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::u16string shown(std::u16string_view text) {
    std::u16string result(text);
    for (size_t i = 0; i < result.size(); ++i) {
        // Skipping the low half of a pair keeps it from being shown as a CP1250 character.
        if (isPairAt(result, i)) {
            ++i;
        } else if (isEscaped(result[i])) {
            result[i] = cp1250::toUnicode(static_cast<unsigned char>(result[i] - kEscapeBase));
        }
    }
    return result;
}

} // namespace filename
