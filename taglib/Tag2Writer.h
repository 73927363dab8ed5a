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
// tag every slot is built afresh. A changed comment or URL replaces only the last of its old
// frames, the one the slot was read from, and keeps that frame's language or description. Empty
// when the tag would be too long for the header's size field.
std::vector<uint8_t> buildTag2(const TTag2Rec& tag, const OldTag2* old);

// A tag of another ID3v2 version, one longer than the file, or one whose frames no reading
// walks cleanly (Tag2Bytes::walksCleanly) is left alone: tsBadTag.
TTagStatus setTag2(const char* path, TTag2Rec& tag);
// Removes an ID3v2 tag of version 2, 3 or 4 whole, by its header's size; tsBadTag for another
// version or a tag longer than the file.
TTagStatus delTag2(const char* path);

} // namespace ormlet
