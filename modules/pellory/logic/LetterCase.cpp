#include "LetterCase.h"

#include <algorithm>
#include <array>

namespace pellory::lettercase {

namespace {

// The letter pairs of CP1250 beyond ASCII, capital first.
constexpr unsigned char kPairs[][2] = {
    {0x8A, 0x9A}, // Š š
    {0x8C, 0x9C}, // Ś ś
    {0x8D, 0x9D}, // Ť ť
    {0x8E, 0x9E}, // Ž ž
    {0x8F, 0x9F}, // Ź ź
    {0xA3, 0xB3}, // Ł ł
    {0xA5, 0xB9}, // Ą ą
    {0xAA, 0xBA}, // Ş ş
    {0xAF, 0xBF}, // Ż ż
    {0xBC, 0xBE}, // Ľ ľ
    {0xC0, 0xE0}, // Ŕ ŕ
    {0xC1, 0xE1}, // Á á
    {0xC2, 0xE2}, // Â â
    {0xC3, 0xE3}, // Ă ă
    {0xC4, 0xE4}, // Ä ä
    {0xC5, 0xE5}, // Ĺ ĺ
    {0xC6, 0xE6}, // Ć ć
    {0xC7, 0xE7}, // Ç ç
    {0xC8, 0xE8}, // Č č
    {0xC9, 0xE9}, // É é
    {0xCA, 0xEA}, // Ę ę
    {0xCB, 0xEB}, // Ë ë
    {0xCC, 0xEC}, // Ě ě
    {0xCD, 0xED}, // Í í
    {0xCE, 0xEE}, // Î î
    {0xCF, 0xEF}, // Ď ď
    {0xD0, 0xF0}, // Đ đ
    {0xD1, 0xF1}, // Ń ń
    {0xD2, 0xF2}, // Ň ň
    {0xD3, 0xF3}, // Ó ó
    {0xD4, 0xF4}, // Ô ô
    {0xD5, 0xF5}, // Ő ő
    {0xD6, 0xF6}, // Ö ö
    {0xD8, 0xF8}, // Ř ř
    {0xD9, 0xF9}, // Ů ů
    {0xDA, 0xFA}, // Ú ú
    {0xDB, 0xFB}, // Ű ű
    {0xDC, 0xFC}, // Ü ü
    {0xDD, 0xFD}, // Ý ý
    {0xDE, 0xFE}, // Ţ ţ
};
static_assert(std::size(kPairs) == 40);

struct Tables {
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
};

constexpr Tables makeTables() {
    Tables t{};
    for (int b = 0; b < 256; ++b)
        t.upper[b] = t.lower[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) {
        t.upper[b] = static_cast<unsigned char>(b - 'a' + 'A');
        t.lower[b - 'a' + 'A'] = static_cast<unsigned char>(b);
    }
    for (const auto& pair : kPairs) {
        t.upper[pair[1]] = pair[0];
        t.lower[pair[0]] = pair[1];
    }
    return t;
}

constexpr Tables kTables = makeTables();

std::string mapped(std::string_view text, const std::array<unsigned char, 256>& table) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

bool isSeparator(char c) {
    return IsSeparatorChar(static_cast<unsigned char>(c));
}

// The rules both capitalisers share for the shortest texts; true when they decided.
bool shortText(std::string_view text, std::string& out) {
    if (text.size() == 1) {
        out = upper(text);
        return true;
    }
    if (text.empty() ||
        std::all_of(text.begin(), text.end() - 1, [](char c) { return c == ' '; })) {
        out = std::string(text);
        return true;
    }
    return false;
}

} // namespace

unsigned char toUpper(unsigned char byte) {
    return kTables.upper[byte];
}

unsigned char toLower(unsigned char byte) {
    return kTables.lower[byte];
}

std::string upper(std::string_view text) {
    return mapped(text, kTables.upper);
}

std::string lower(std::string_view text) {
    return mapped(text, kTables.lower);
}

bool IsSeparatorChar(unsigned char b) {
    return b == 0x00 || (b >= 0x20 && b <= 0x26) || (b >= 0x28 && b <= 0x2F) ||
           (b >= 0x3C && b <= 0x40) || (b >= 0x5B && b <= 0x5D) || b == 0x5F || b == 0x7B ||
           b == 0x7D || b == 0x7E || b == 0xA7;
}

std::string CapitalizeSentence(std::string_view text) {
    std::string out;
    if (shortText(text, out))
        return out;
    out = std::string(text);
    const auto first = std::find_if_not(out.begin(), out.end(), isSeparator);
    if (first != out.end())
        *first = static_cast<char>(toUpper(static_cast<unsigned char>(*first)));
    return out;
}

std::string CapitalizeWords(std::string_view text) {
    std::string out;
    if (shortText(text, out))
        return out;
    out = std::string(text);
    size_t i = 0;
    for (; i < out.size() && isSeparator(out[i]); ++i)
        out[i] = ' ';
    for (; i < out.size(); ++i)
        if (i == 0 || isSeparator(text[i - 1]))
            out[i] = static_cast<char>(toUpper(static_cast<unsigned char>(out[i])));
    return out;
}

std::string changeCase(int mode, std::string_view text) {
    switch (mode) {
    case AllUpper:
        return upper(text);
    case SentenceCase:
        return CapitalizeSentence(lower(text));
    case WordCase:
        return CapitalizeWords(lower(text));
    case AllLower:
        return lower(text);
    default:
        return std::string(text);
    }
}

} // namespace pellory::lettercase
