#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The numbers the player shows and sends, as pure functions. Positions and lengths may come
// from another program, so every division is guarded and every result kept in range.
namespace playerfigures {

// The five characters of a time display (hours, two of minutes, two of seconds): hours
// written as "0", minutes and seconds as "00", a negative number with a "-" before its digits,
// each cut to its places. 3725 gives "10205", 36000 "10000", -1 "000-0".
QString timeDigits(int seconds);

// The volume word for the volume bar: v = maximum - position (the top of the bar is full
// volume) for the left channel in the low 16 bits and the right one in the high 16 bits, that
// is v x 65537. v is kept within 0 to 65535.
uint32_t volumeWord(int position, int maximum = 65535);

// The progress bar's percentage, 0 to 100, of the internal engine (position and length in
// milliseconds) and of the outside player (position in milliseconds, length in seconds); 0
// while the length is unknown or too short to divide by.
int internalProgress(int64_t positionMs, int64_t lengthMs);
int outsideProgress(int positionMs, int lengthSeconds);

// Where a move of the progress bar to percent (kept within 0 to 100) seeks to, in
// milliseconds: for the internal engine a hundredth of the length times the percentage; for
// the outside player the percentage of its length in seconds, nullopt while it gives no
// length, and never beyond what a 32-bit message can carry.
int64_t internalSeekPosition(int64_t lengthMs, int percent);
std::optional<int32_t> outsideSeekPosition(int lengthSeconds, int percent);

} // namespace playerfigures
