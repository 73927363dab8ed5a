#pragma once

#include "Records.h"
#include "Tag2Frames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ormlet {

class TagFile;

// The length of the ID3v2.3 tag that a file's first 10 bytes announce, header included, or 0
// when they hold no ID3v2.3 header.
uint64_t readTag2Size(const uint8_t* header);

// The whole ID3v2.3 tag of a file. Tags of the usual size stay in a fixed buffer, so reading
// one allocates nothing; longer ones (pictures, padding) get a buffer of their own size.
class Tag2Bytes {
public:
    // tsOk, tsNoTag, tsBadTag when the announced length runs past the end of the file, or
    // tsOpenFailed when the read fails.
    TTagStatus load(const TagFile& file);

    uint64_t tagLength() const { return length_; }
    // The frames: unsynchronisation undone and an extended header skipped.
    const uint8_t* frames() const { return data() + framesBegin_; }
    size_t framesSize() const { return framesEnd_ - framesBegin_; }

private:
    uint8_t* data() { return heap_.empty() ? fixed_.data() : heap_.data(); }
    const uint8_t* data() const { return heap_.empty() ? fixed_.data() : heap_.data(); }
    void locateFrames();

    std::array<uint8_t, 4096> fixed_;
    std::vector<uint8_t> heap_;
    uint64_t length_ = 0;
    size_t framesBegin_ = 0;
    size_t framesEnd_ = 0;
};

// A frame within Tag2Bytes::frames(), its header included.
struct FrameSpan {
    size_t offset;
    size_t size;
};

// What the writer needs to keep of an old tag: the frame each slot was read from, and the
// frames that are none of the twelve, in their order.
struct Tag2Layout {
    std::array<bool, kTag2Slots> hasSource{};
    std::array<FrameSpan, kTag2Slots> source{};
    std::vector<FrameSpan> others;
};

// Empties the twelve slots, then walks the frames into them. A frame that runs past the end
// of the tag ends the walk; the slots read so far stay. Fills layout when one is given.
void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout);

TTagStatus getTag2(const char* path, TTag2Rec& tag);

} // namespace ormlet
