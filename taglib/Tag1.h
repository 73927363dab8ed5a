#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>

namespace ormlet {

// The ID3v1 block: the last 128 bytes of the file, the track number in byte 126.
inline constexpr size_t kTag1Size = 128;

// Empties the five texts and sets the default genre; the track byte is left alone.
void clearTag1(TTag1Rec& tag);
// Fills the record from a block; false (record left as clearTag1 made it) without "TAG".
bool parseTag1(const uint8_t* block, TTag1Rec& tag);
// A length byte above its field's room counts as the room, so nothing past a field is read.
// stored is the block the file holds now, if any: an ID3v1.0 block (byte 125 not zero) whose
// byte 126 the record's track still equals stays v1.0, its comment blank-padded over all 30
// bytes, rather than turn into v1.1 with that byte (often a blank) as a track number.
void buildTag1(const TTag1Rec& tag, uint8_t* block, const uint8_t* stored = nullptr);

TTagStatus getTag1(const char* path, TTag1Rec& tag);
TTagStatus setTag1(const char* path, const TTag1Rec& tag);
TTagStatus delTag1(const char* path);

} // namespace ormlet
