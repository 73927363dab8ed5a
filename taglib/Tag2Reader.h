#pragma once

#include "Records.h"
#include "Tag2Frames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ormlet {

class TagFile;

// An ID3v2 header of any version, from a file's first 10 bytes. The header is alike in
// versions 2 to 4; only version 3 is read and written here.
struct Id3v2Header {
    uint8_t version;
    // Header, frames and padding, and the footer that version 4 may add.
    uint64_t length;
};
// Empty when the bytes do not begin with "ID3".
std::optional<Id3v2Header> readId3v2Header(const uint8_t* header);

// The whole ID3v2.3 tag of a file. Tags of the usual size stay in a fixed buffer, so reading
// one allocates nothing; longer ones (pictures, padding) get a buffer of their own size.
//
// Other writers' header flags cannot always be trusted: some set the extended-header flag and
// write none, some set the unsynchronisation flag over frames whose sizes count the bytes as
// they stand. Each reading the flags allow is walked, and the first that ends cleanly is taken.
class Tag2Bytes {
public:
    // tsOk, tsNoTag, tsBadTag for a tag of another version (unreadable here, but there) or
    // one whose announced length runs past the end of the file, or tsOpenFailed when the read
    // fails.
    TTagStatus load(const TagFile& file);

    uint64_t tagLength() const { return length_; }
    // The frames of the reading taken: an extended header skipped, unsynchronisation undone
    // unless the frames walk only as they stand.
    const uint8_t* frames() const { return base() + framesBegin_; }
    size_t framesSize() const { return framesEnd_ - framesBegin_; }
    // False when no reading walks to the tag's end, its zero padding, or bytes that cannot be
    // a frame ID: what follows the frame that broke the walk is unknown, so no writer may
    // rebuild the tag from it.
    bool walksCleanly() const { return clean_; }

private:
    const uint8_t* data() const { return heap_.empty() ? fixed_.data() : heap_.data(); }
    const uint8_t* base() const { return undoneTaken_ ? undone_.data() : data(); }
    void locateFrames();

    std::array<uint8_t, 4096> fixed_;
    std::vector<uint8_t> heap_;
    // The tag with its unsynchronisation undone, header included; empty without the flag.
    std::vector<uint8_t> undone_;
    bool undoneTaken_ = false;
    uint64_t length_ = 0;
    size_t framesBegin_ = 0;
    size_t framesEnd_ = 0;
    bool clean_ = true;
};

// A frame within Tag2Bytes::frames(), its header included.
struct FrameSpan {
    size_t offset;
    size_t size;
};

// What the writer needs to keep of an old tag: the frames each slot was read from (several
// comments in different languages, URLs with different descriptions, or plain repeats; the
// last one fills the slot), and the frames that are none of the twelve, each in their order.
struct Tag2Layout {
    std::array<std::vector<FrameSpan>, kTag2Slots> sources;
    std::vector<FrameSpan> others;
};

// Empties the twelve slots, then walks the frames into them. A frame that runs past the end
// of the tag ends the walk; the slots read so far stay. Fills layout when one is given. A text
// frame stored compressed or encrypted leaves its slot empty but counts as its source, so an
// unedited slot keeps it.
void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout);

TTagStatus getTag2(const char* path, TTag2Rec& tag);

} // namespace ormlet
