#pragma once

#include <string>
#include <string_view>

// Letter case of tag texts, which are CP1250 bytes. One table of our own maps the 26 ASCII
// letters and the 40 letter pairs of the code page; every other byte stays, so a text never
// changes its length (Unicode case mapping would turn "ß" into "SS").
namespace pellory::lettercase {

unsigned char toUpper(unsigned char byte);
unsigned char toLower(unsigned char byte);
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// The 29 bytes that separate words and sentences: 0x00, 0x20 to 0x26, 0x28 to 0x2F, 0x3C to
// 0x40, 0x5B to 0x5D, 0x5F, 0x7B, 0x7D, 0x7E and 0xA7 (the section sign). The apostrophe is
// none, so "rock'n'roll" is one word.
bool IsSeparatorChar(unsigned char byte);

// The first letter of the text in upper case: leading separators stay, the rest is copied. A
// one-character text is upper-cased; a longer one whose characters before the last are all
// blanks comes back as it is.
std::string CapitalizeSentence(std::string_view text);

// The first letter of every word in upper case: leading separators become blanks, and every
// character after a separator is upper-cased. Short texts as CapitalizeSentence.
std::string CapitalizeWords(std::string_view text);

// The modes of the letter-case changer.
enum Mode { AllUpper = 0, SentenceCase = 1, WordCase = 2, AllLower = 3 };

// The text in that mode: upper case; lower case, then CapitalizeSentence; lower case, then
// CapitalizeWords; lower case. Another mode leaves the text as it is.
std::string changeCase(int mode, std::string_view text);

} // namespace pellory::lettercase
