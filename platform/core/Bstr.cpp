/*
 * Implements length-prefixed UTF-16 strings on the C heap. Each block holds a four-byte byte
 * count, then the units, then a NUL, and a BSTR points just past the count. blockOf steps back to
 * the count, both to read the length and to free the block.
 */
#include "Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

char* blockOf(const char16_t* text) {
    return const_cast<char*>(reinterpret_cast<const char*>(text)) - kPrefix;
}

} // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t units) {
    const size_t bytes = size_t(units) * sizeof(char16_t);
    // The byte count, the prefix and the terminator must fit in the uint32 length: 3 units take 6
    // bytes, so the allocation is 4+6+2=12 bytes.
    if (bytes > UINT32_MAX - kPrefix - sizeof(char16_t))
        return nullptr;
    char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    const uint32_t byteLength = uint32_t(bytes);
    std::memcpy(block, &byteLength, kPrefix);
    auto* result = reinterpret_cast<char16_t*>(block + kPrefix);
    // Null text gives a zero-filled string of the requested length.
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    // The NUL is not counted in the length, so the text can also be read as a NUL-terminated
    // string.
    result[units] = u'\0';
    return result;
}

BSTR SysAllocString(const char16_t* text) {
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, uint32_t(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
    if (text)
        std::free(blockOf(text));
}

uint32_t SysStringLen(const char16_t* text) {
    if (!text)
        return 0;
    uint32_t byteLength;
    std::memcpy(&byteLength, blockOf(text), kPrefix);
    // The stored count is in bytes: 6 bytes gives 3 units.
    return byteLength / sizeof(char16_t);
}

namespace bstr {

std::u16string toU16(const char16_t* text) {
    if (!text)
        return {};
    return std::u16string(text, SysStringLen(text));
}

BSTR fromU16(std::u16string_view text) {
    return SysAllocStringLen(text.data(), uint32_t(text.size()));
}

void assign(BSTR* target, std::u16string_view text) {
    SysFreeString(*target);
    *target = fromU16(text);
}

} // namespace bstr
