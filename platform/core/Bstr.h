#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// System wide strings: UTF-16 text, NUL-terminated, with its byte length in the four bytes
// before the first unit. Allocated on the C heap, so any deliverable may free what another
// allocated. A null BSTR is the empty string.
using BSTR = char16_t*;

BSTR SysAllocStringLen(const char16_t* text, uint32_t units);
BSTR SysAllocString(const char16_t* text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(const char16_t* text);

namespace bstr {

// A copy of the text (the empty string for null).
std::u16string toU16(const char16_t* text);
BSTR fromU16(std::u16string_view text);
// Frees *target and gives it a fresh copy of text.
void assign(BSTR* target, std::u16string_view text);

} // namespace bstr
