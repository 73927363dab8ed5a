#pragma once

#include "Records.h"

#include <cstdint>
#include <vector>

namespace ormlet {

struct Tag2Layout;

// What SetTAG2 keeps of the tag it replaces: the frames, what the slots read as, and where
// each slot's frame lies.
struct OldTag2 {
    const uint8_t* frames;
    const TTag2Rec& slots;
    const Tag2Layout& layout;
};

// Builds an ID3v2.3 tag from the record: the twelve frames in slot order, then the old tag's
// other frames unchanged, then four zero bytes. A slot that still reads as its old frames keeps
// all of them byte for byte; a changed one is written as one frame of its own. Without an old
// tag every slot is built afresh. Empty when the tag would be too long for the header's size
// field.
std::vector<uint8_t> buildTag2(const TTag2Rec& tag, const OldTag2* old);

TTagStatus setTag2(const char* path, TTag2Rec& tag);
TTagStatus delTag2(const char* path);

} // namespace ormlet
