#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>

namespace ormlet {

// The (n + 1)-th MPEG frame header candidate (11 sync bits set) among the byte offsets 0 to
// count - 4 of data, as a big-endian word, or 0 when there are fewer.
uint32_t findFrameSync(const uint8_t* data, size_t count, unsigned n);

// Fills version, layer and bit rate from a header word, then the rest when the header is
// usable; false for a reserved version or layer, or a bit rate of 0 (free or forbidden).
bool decodeFrameHeader(uint32_t word, TExtInfRec& info);

TTagStatus getExtInf(const char* path, TExtInfRec& info);

} // namespace ormlet
