#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>

namespace ormlet {

// The (n + 1)-th MPEG frame header candidate (11 sync bits set) among the byte offsets 0 to
// count - 4 of data, as a big-endian word, or 0 when there are fewer. Its offset goes to at
// when one is given.
uint32_t findFrameSync(const uint8_t* data, size_t count, unsigned n, size_t* at = nullptr);

// Fills version, layer and bit rate from a header word, then the rest when the header is
// usable; false for a reserved version or layer, or a bit rate of 0 (free or forbidden).
bool decodeFrameHeader(uint32_t word, TExtInfRec& info);

// A variable bit rate file names its length in its first frame: a Xing or Info header with a
// frame count, or a VBRI header. frame holds the bytes from the header word on, info the
// decoded header. With such a header the duration and the average bit rate over the audio
// bytes replace the estimate from the first frame's bit rate.
void applyVbrHeader(uint32_t word, const uint8_t* frame, size_t size, uint64_t audioBytes,
                    TExtInfRec& info);

TTagStatus getExtInf(const char* path, TExtInfRec& info);

} // namespace ormlet
