// Letter case over CP1250 bytes: the table, the separators and the four modes.
#include "logic/LetterCase.h"

#include "Cp1250.h"

#include <QString>

#include <gtest/gtest.h>

using namespace pellory::lettercase;

namespace {

// A text written here in UTF-8, as the CP1250 bytes of a tag.
std::string cp(const char* utf8) {
    // Goes from UTF-8 through QString's UTF-16 to CP1250 bytes, so the tests can write tag bytes
    // as readable letters and compare them as std::string.
    return cp1250::encode(QString::fromUtf8(utf8).toStdU16String());
}

// The reverse of cp: CP1250 bytes to UTF-16 to UTF-8, so results compare against the UTF-8
// literals of the case table and print readably when a check fails.
std::string utf8(const std::string& bytes) {
    return QString::fromStdU16String(cp1250::decode(bytes)).toStdString();
}

} // namespace

// The letter pairs are listed in the same order in both strings, so upper and lower must map them
// index by index, and every other byte must stay unchanged.
TEST(LetterCase, TheTableMapsTheLettersOfTheCodePageAndNothingElse) {
    const std::string capitals =
        cp("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞŻĽŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ");
    const std::string smalls =
        cp("abcdefghijklmnopqrstuvwxyzšśťžźłąşżľŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ");
    // 66 bytes for 66 letters shows each letter became exactly one byte, which the index-by-index
    // pairing of the two strings depends on.
    ASSERT_EQ(capitals.size(), 26u + 40u);
    EXPECT_EQ(upper(smalls), capitals);
    EXPECT_EQ(lower(capitals), smalls);
    int mapped = 0;
    // Covers all 256 byte values. A non-letter must be left alone by both functions.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // char(b) matches the byte in the string even where char is signed, because find compares
        // the same converted value.
        const bool isLetter = capitals.find(char(b)) != std::string::npos ||
                              smalls.find(char(b)) != std::string::npos;
        if (!isLetter) {
            EXPECT_EQ(toUpper(byte), byte) << b;
            EXPECT_EQ(toLower(byte), byte) << b;
        }
        // toUpper changes only small letters, and non-letters were checked unchanged, so 66 here
        // means exactly the 66 small letters map and no capital does.
        mapped += toUpper(byte) != byte;
    }
    EXPECT_EQ(mapped, 66);
    // No length ever changes: "ß" and "µ" have no capitals in the code page.
    EXPECT_EQ(upper(cp("Straße µ")), cp("STRAßE µ"));
}

// Collects in ascending byte order every byte IsSeparatorChar accepts. The explicit length 29
// keeps the leading NUL in the expected string. Colon, semicolon and apostrophe are absent, which
// the mode cases rely on.
TEST(LetterCase, TwentyNineBytesSeparate) {
    std::string separators;
    for (int b = 0; b < 256; ++b)
        if (IsSeparatorChar(static_cast<unsigned char>(b)))
            separators += char(b);
    EXPECT_EQ(separators, std::string("\0 !\"#$%&()*+,-./<=>?@[\\]_{}~\xA7", 29));
}

// Each row gives the expected result for modes 0 to 3 in order: all capitals, a capital first
// letter with the rest small, a capital after every separator, and all small. Mode 2 also turns
// leading separators into blanks, as in "(live)", "--" and "§". The short rows fix the edge cases
// of one and two characters. A row that begins with a digit gets no capital in mode 1.
TEST(LetterCase, TheFourModes) {
    const struct {
        const char* text;
        const char* mode[4];
    } cases[] = {
        {"the blue river",
         {"THE BLUE RIVER", "The blue river", "The Blue River", "the blue river"}},
        {"rock'n'roll", {"ROCK'N'ROLL", "Rock'n'roll", "Rock'n'roll", "rock'n'roll"}},
        {"(live) at home",
         {"(LIVE) AT HOME", "(Live) at home", " Live) At Home", "(live) at home"}},
        {"(live) at home. again",
         {"(LIVE) AT HOME. AGAIN", "(Live) at home. again", " Live) At Home. Again",
          "(live) at home. again"}},
        {"čerešne", {"ČEREŠNE", "Čerešne", "Čerešne", "čerešne"}},
        {"ĽUDOVÁ PIESEŇ z Ťahanovcov",
         {"ĽUDOVÁ PIESEŇ Z ŤAHANOVCOV", "Ľudová pieseň z ťahanovcov", "Ľudová Pieseň Z Ťahanovcov",
          "ľudová pieseň z ťahanovcov"}},
        {"a-b_c/d:e;f", {"A-B_C/D:E;F", "A-b_c/d:e;f", "A-B_C/D:e;f", "a-b_c/d:e;f"}},
        {"§ žltý kôň", {"§ ŽLTÝ KÔŇ", "§ Žltý kôň", "  Žltý Kôň", "§ žltý kôň"}},
        {" a", {" A", " a", " a", " a"}}, // blanks before the last character: as it is
        {"  b", {"  B", "  b", "  b", "  b"}},
        {"ab", {"AB", "Ab", "Ab", "ab"}},
        {"x", {"X", "X", "X", "x"}},
        {"-", {"-", "-", "-", "-"}},
        {"--", {"--", "--", "  ", "--"}},
        {"-- -", {"-- -", "-- -", "    ", "-- -"}},
        {"", {"", "", "", ""}},
        {"12 opíc", {"12 OPÍC", "12 opíc", "12 Opíc", "12 opíc"}},
    };
    // Each text is encoded, changed and decoded back. The failure message names the text and the
    // mode.
    for (const auto& c : cases)
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_EQ(utf8(changeCase(mode, cp(c.text))), c.mode[mode])
                << c.text << " mode " << mode;
}

// A text that fills the whole 30-byte field must come back at 30 bytes in every mode. A NUL inside
// the text acts as a separator, not an end.
TEST(LetterCase, ATextOfTheFieldsWholeRoomKeepsItsLength) {
    const std::string full = cp("čučoriedková šťava a ďalšie ľľ");
    // The length check proves each letter took one byte, so 30 really is the field's whole room.
    ASSERT_EQ(full.size(), 30u);
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(changeCase(mode, full).size(), 30u) << mode;
    EXPECT_EQ(utf8(changeCase(WordCase, full)), "Čučoriedková Šťava A Ďalšie Ľľ");
    // The explicit length keeps the bytes after the NUL. Without it the literal would stop at
    // "ab".
    const std::string withNul("ab\0cd", 5);
    EXPECT_EQ(changeCase(WordCase, withNul), std::string("Ab\0Cd", 5));
}
