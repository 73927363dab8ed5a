#pragma once

#include <cstdint>

// The figures of the segment display: which segments or dots of each style a character lights.
// The tables cover the characters 0 to 127; 128 to 255 show what every character without a
// figure of its own shows (the middle bar, or a dash in the matrix).
namespace digitpatterns {

// Bits 0 to 6: top, middle, bottom, upper left, upper right, lower left, lower right.
uint16_t sevenSegment(unsigned char c);

// Bits 0 to 15: top left and right halves, left upper side, upper left diagonal, upper centre,
// upper right diagonal, right upper side, middle left and right halves, left lower side, lower
// left diagonal, lower centre, lower right diagonal, right lower side, bottom left and right
// halves.
uint16_t sixteenSegment(unsigned char c);

// The 7 rows of the 5 x 7 dot figure, top first; bit 4 is the leftmost column.
const uint8_t* matrixRows(unsigned char c);

} // namespace digitpatterns
