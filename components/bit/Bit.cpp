#include "Bit.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

constexpr int MaxDecToBaseRadix = 36;

// The digit value of a character, or -1; letters beyond 'F' are never digits here.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

Bit::Bit(QObject* owner) : QObject(owner) {}

QString Bit::DecToBase(const QString& text, int radix) {
    if (radix < 2 || radix > MaxDecToBaseRadix)
        return {};
    // Leading blanks and one sign, then decimal digits to the end.
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9')
        return {};
    std::uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude);
    const std::uint64_t limit =
        std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (error != std::errc() || stop != end || magnitude > limit)
        return {};

    // Worked on the magnitude, so the most negative number needs no special case.
    QString digits;
    do {
        const int d = int(magnitude % unsigned(radix));
        digits.prepend(QChar(d < 10 ? '0' + d : 'A' + d - 10));
        magnitude /= unsigned(radix);
    } while (magnitude != 0);
    if (negative && digits != QLatin1String("0"))
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString Bit::BaseToDec(const QString& text, int radix) {
    if (radix < 2 || text.isEmpty())
        return {};
    // Checked before each step: signed overflow would be undefined behaviour.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    for (const QChar c : text) {
        const int value = digitValue(c);
        if (value < 0 || value >= radix)
            return {};
        if (sum > (max - value) / radix)
            return {};
        sum = sum * radix + value;
    }
    return QString::number(sum);
}
