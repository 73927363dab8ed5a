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

// Owns one system wide string and frees it when it goes, so that no caller frees by hand.
class Owned {
public:
    Owned() = default;
    explicit Owned(std::u16string_view text) : text_(fromU16(text)) {}
    ~Owned() { SysFreeString(text_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    BSTR get() const { return text_; }
    // For a call that stores a string it allocated into *out() (as GetGenre does); a string
    // held before is freed first.
    BSTR* out() {
        SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }
    std::u16string toU16() const { return bstr::toU16(text_); }

private:
    BSTR text_ = nullptr;
};

} // namespace bstr
