/*
 * Turns player numbers into what is shown and sent: time digits, a two-channel volume word, bar
 * percentages and seek targets, worked in 64-bit integers and clamped before narrowing.
 */
#include "player/PlayerFigures.h"

#include <algorithm>
#include <limits>

namespace playerfigures {

namespace {

// The number written with at least `places` digits, a "-" before a negative one.
QString padded(int64_t value, int places) {
    // rightJustified only pads, so a value wider than places keeps all its digits; callers cut it
    // with left.
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(places, u'0');
    return value < 0 ? u'-' + digits : digits;
}

} // namespace

QString timeDigits(int seconds) {
    // Widened first, so padded can negate the smallest int without overflow.
    const int64_t s = seconds;
    const int64_t hours = s / 3600;
    const int64_t minutes = s % 3600 / 60;
    const int64_t rest = s % 3600 % 60;
    return padded(hours, 1).left(1) + padded(minutes, 2).left(2) + padded(rest, 2).left(2);
}

uint32_t volumeWord(int position, int maximum) {
    const int64_t v = std::clamp<int64_t>(int64_t(maximum) - position, 0, 65535);
    // Both halves hold v: 30000 gives 30000 × 65536 + 30000, and 65535 gives 0xFFFFFFFF, the
    // largest word.
    return uint32_t(v) * 65537u;
}

int internalProgress(int64_t positionMs, int64_t lengthMs) {
    // Lengths under 100 ms give 0 here; 50000 of 200000 ms gives 50000 / 2000 = 25.
    const int64_t hundredth = lengthMs / 100;
    if (hundredth <= 0 || positionMs <= 0)
        return 0;
    return int(std::min<int64_t>(positionMs / hundredth, 100));
}

int outsideProgress(int positionMs, int lengthSeconds) {
    if (lengthSeconds <= 0 || positionMs <= 0)
        return 0;
    // 90000 ms of 180 s gives 9000 / 180 = 50.
    return int(std::min<int64_t>(int64_t(positionMs) / 10 / lengthSeconds, 100));
}

int64_t internalSeekPosition(int64_t lengthMs, int percent) {
    return std::max<int64_t>(lengthMs / 100, 0) * std::clamp(percent, 0, 100);
}

std::optional<int32_t> outsideSeekPosition(int lengthSeconds, int percent) {
    if (lengthSeconds <= 0)
        return std::nullopt;
    // 180 s at 50 % gives 90000 ms.
    const int64_t ms = int64_t(lengthSeconds) * 10 * std::clamp(percent, 0, 100);
    return int32_t(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}

} // namespace playerfigures
