#pragma once

#include "Records.h"

#include <cstddef>

namespace ormlet {

// The one ID3v2 major version read and written; the header of others is alike.
inline constexpr uint8_t kTag2Version = 3;
inline constexpr size_t kTag2HeaderSize = 10;
inline constexpr size_t kFrameHeaderSize = 10;

// The frames of the twelve slots, in slot order: the order they are written in, too.
inline constexpr char kSlotFrameIds[kTag2Slots][5] = {
    "TRCK", "TENC", "WXXX", "TCOP", "TOPE", "TCOM", "TCON", "COMM", "TYER", "TALB", "TPE1", "TIT2"};
inline constexpr int kUrlSlot = 2;
inline constexpr int kGenreSlot = 6;
inline constexpr int kCommentSlot = 7;

} // namespace ormlet
