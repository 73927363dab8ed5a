/*
 * Table-driven tests of Bit::DecToBase and Bit::BaseToDec. Each Case gives the input text, a radix
 * and the expected result, and an empty expected string means the input is refused.
 */
#include "bit/Bit.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    int radix;
    const char* result;
};

} // namespace

// DecToBase reads a signed decimal 64-bit integer, allowing leading blanks and a plus sign, and
// writes uppercase digits. Radix 36 works, while 1, 0, -16 and 37 are refused, as are trailing
// blanks and a "0x" prefix.
TEST(Bit, DecToBase) {
    const Case cases[] = {
        {"255", 16, "FF"},
        {"65535", 16, "FFFF"},
        {"0", 2, "0"},
        {"5", 2, "101"},
        {"35", 36, "Z"},
        {"  +42", 10, "42"},
        {"9223372036854775807", 16, "7FFFFFFFFFFFFFFF"},
        // Negative numbers: "-" and the magnitude's digits, the most negative one included.
        {"-255", 16, "-FF"},
        {"-0", 2, "0"},
        {"-9223372036854775808", 16, "-8000000000000000"},
        // Not a 64-bit integer, or no usable radix.
        {"9223372036854775808", 16, ""},
        {"-9223372036854775809", 16, ""},
        {"12", 1, ""},
        {"12", 0, ""},
        {"12", -16, ""},
        {"12", 37, ""},
        {"1x", 16, ""},
        {"", 16, ""},
        {"-", 16, ""},
        {"12 ", 16, ""},
        {"0x1F", 16, ""},
    };
    // The streamed text names the failing case, because all cases share one test.
    for (const auto& c : cases)
        EXPECT_EQ(Bit::DecToBase(QString::fromUtf8(c.text), c.radix), QString::fromUtf8(c.result))
            << '"' << c.text << "\" radix " << c.radix;
}

// BaseToDec takes digits in either case and leading zeros, and refuses signs, blanks and radixes 0
// and 1. Radix 100 is accepted: "FF" gives 15 × 100 + 15 = 1515. Any value above 2^63 − 1 gives an
// empty result.
TEST(Bit, BaseToDec) {
    const Case cases[] = {
        {"FF", 16, "255"},
        {"ff", 16, "255"},
        {"FFFFFFFF", 16, "4294967295"},
        {"0000", 16, "0"},
        {"101", 2, "5"},
        {"FF", 100, "1515"},
        {"7FFFFFFFFFFFFFFF", 16, "9223372036854775807"},
        {"00000000000000000000000001", 16, "1"},
        // Values beyond the signed 64-bit range.
        {"8000000000000000", 16, ""},
        {"FFFFFFFFFFFFFFFF", 16, ""},
        {"10000000000000000", 16, ""},
        {"9223372036854775808", 10, ""},
        {"1000000000000000000000000000000000000000000000000000000000000000", 2, ""},
        // Characters that are not digits of the radix.
        {"19", 8, ""},
        {"1G", 36, ""},
        {"2", 2, ""},
        {"-1", 10, ""},
        {" 1", 10, ""},
        {"", 16, ""},
        {"1", 1, ""},
        {"1", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bit::BaseToDec(QString::fromUtf8(c.text), c.radix), QString::fromUtf8(c.result))
            << '"' << c.text << "\" radix " << c.radix;
}
